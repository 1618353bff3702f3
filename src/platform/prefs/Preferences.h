// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Result.h"

namespace engine
{

/// The persistent preferences store: string keys holding an int, a float or a string.
///
/// Each key has one type, the type of its last Set. A Get of another type returns the caller's default
/// (a key stored as int read with GetFloat gives the default, not a converted value), so a key can never
/// be read as something it was not written as.
///
/// Saving: a Set changes the value in memory at once and marks the store dirty; the engine calls Flush()
/// at the end of every frame, which writes the file only when something changed, and the destructor
/// flushes once more. The game itself never asks for a save. Several Sets in one frame (a menu that
/// stores three keys in a row) cost one write, and a crash loses at most the current frame's changes.
///
/// The file is `<folder>/prefs.json`, replaced atomically: the new content goes to a temporary file in
/// the same folder, is flushed and synced, then renamed over the old file, so the file on disk is
/// always one complete version. A file that cannot be read as preferences is renamed aside
/// (`prefs.json.bad-1`, `-2`, ...) with a warning, and the store starts from defaults.
///
/// Main thread only.
class Preferences final
{
public:
    /// The name of the file inside the folder.
    static constexpr std::string_view kFileName = "prefs.json";

    /// Opens (or starts) the store in `folder`, which is created when missing. Never fails: a folder that
    /// cannot be read or written gives an empty store whose Flush() reports the error.
    explicit Preferences(std::string folder);
    /// Flushes unsaved changes.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// The user's data folder for the game: `$XDG_DATA_HOME/RepairShift/` when XDG_DATA_HOME is set to an
    /// absolute path, else `$HOME/.local/share/RepairShift/` (the home folder from the password database
    /// when HOME is unset). Ends with '/'. An error only when no home folder can be found at all.
    [[nodiscard]] static Result<std::string> DefaultFolder();

    /// The int stored under `key`, or `defaultValue` when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float stored under `key`, or `defaultValue` when the key is missing or holds another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string stored under `key`, or `defaultValue` when the key is missing or holds another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Whether `key` holds a value of any type.
    bool HasKey(std::string_view key) const;

    /// Stores `value` under `key`, replacing whatever type the key held. Saved at the next Flush().
    void SetInt(std::string_view key, int value);
    /// Stores `value` under `key`; it reads back bit for bit, also -0 and infinities (a NaN reads back as a
    /// NaN). Saved at the next Flush().
    void SetFloat(std::string_view key, float value);
    /// Stores any bytes under `key` (quotes, line feeds, NUL, UTF-8 or not). Saved at the next Flush().
    void SetString(std::string_view key, std::string_view value);
    /// Removes `key`; nothing happens when it is missing. Saved at the next Flush().
    void DeleteKey(std::string_view key);
    /// Removes every key. Saved at the next Flush().
    void DeleteAll();

    /// Writes the file when something changed since the last successful write; otherwise does nothing.
    /// Called by the engine at the end of each frame. On failure the changes stay pending, so the next
    /// Flush() tries again; the failure is logged once until a write succeeds.
    [[nodiscard]] Status Flush();
    /// Whether there are changes not yet written.
    bool IsDirty() const { return dirty; }
    /// Whether a write waits until the file (and its rename) is on the disk; on unless turned off. A store
    /// in a throwaway folder (a headless run's own temporary one, removed when the run ends) has nothing
    /// to keep across a crash, so it may skip the syncs: the file is still replaced whole by a rename.
    void SetDurable(bool value) { durable = value; }
    bool IsDurable() const { return durable; }
    /// The folder the store lives in, as given.
    const std::string& GetFolder() const { return folder; }
    /// The full path of the preferences file.
    std::string GetFilePath() const;

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void SetAside(const std::string& path, const std::string& reason);
    void Store(std::string_view key, Value value);
    Status Write() const;

    std::string folder;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool failureLogged = false;
    bool durable = true;
};

} // namespace engine
