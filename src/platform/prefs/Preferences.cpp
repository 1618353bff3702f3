// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/prefs/Preferences.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <climits>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

// Design notes
//
// File format: {"format": "preferences", "version": 1, "ints": {...}, "floats": {...}, "strings": {...},
// "byteStrings": {...}}. One section per type keeps the type of each key explicit; relying on the JSON
// library to tell 7 from 7.0 would make the type of a float key depend on how its number was printed.
// Floats are written as doubles, which print with enough digits to come back bit for bit after the
// float -> double -> text -> double -> float trip; JSON has no infinities or NaN, so those are the strings
// "inf", "-inf" and "nan". JSON text must be UTF-8, so a string value that is not valid UTF-8 goes to
// "byteStrings" as hex instead of being mangled.
//
// Saving: writing on every Set was the first idea, but one menu action stores several keys and each
// write costs a file sync; marking dirty and writing once at the end of the frame gives the same safety
// (a crash loses at most one frame) for one sync per frame that changed something.
//
// Atomic replace: temporary file in the same folder (rename is only atomic within one file system),
// write, fsync, close, rename over the real file, then fsync the folder so the rename itself survives a
// power cut. A leftover temporary file from a crash is never read: it is deleted when the store opens.

namespace engine
{
namespace
{

constexpr const char* kTag = "prefs";
constexpr const char* kFormat = "preferences";
constexpr int kVersion = 1;
constexpr const char* kTempSuffix = ".tmp";
// Enough room for every bad file a player could plausibly collect; past it the last one is replaced.
constexpr int kMaxSetAsideFiles = 1000;

bool IsJsonText(const std::string& text)
{
    try
    {
        (void)Json(text).dump();
        return true;
    }
    catch (const Json::exception&)
    {
        return false;
    }
}

std::string ToHex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes)
    {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    return -1;
}

bool FromHex(const std::string& hex, std::string& out)
{
    if (hex.size() % 2 != 0)
    {
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        int hi = HexDigit(hex[i]);
        int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0)
        {
            return false;
        }
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

Json FloatToJson(float value)
{
    if (std::isnan(value))
    {
        return "nan";
    }
    if (std::isinf(value))
    {
        return value > 0 ? "inf" : "-inf";
    }
    return static_cast<double>(value);
}

bool FloatFromJson(const Json& j, float& out)
{
    if (j.is_string())
    {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
        {
            out = std::numeric_limits<float>::quiet_NaN();
        }
        else if (s == "inf")
        {
            out = std::numeric_limits<float>::infinity();
        }
        else if (s == "-inf")
        {
            out = -std::numeric_limits<float>::infinity();
        }
        else
        {
            return false;
        }
        return true;
    }
    if (!j.is_number())
    {
        return false;
    }
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool IntFromJson(const Json& j, int& out)
{
    if (j.is_number_unsigned())
    {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX))
        {
            return false;
        }
    }
    else if (!j.is_number_integer() || j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX)
    {
        return false;
    }
    out = static_cast<int>(j.get<std::int64_t>());
    return true;
}

bool SameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b)
{
    if (a.index() != b.index())
    {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a))
    {
        // Bits, not ==: -0 and 0 are different values to store, and NaN would never equal itself.
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::string Join(const std::string& folder, std::string_view name)
{
    if (folder.empty())
    {
        return std::string(name);
    }
    std::string path = folder;
    if (path.back() != '/')
    {
        path += '/';
    }
    path += name;
    return path;
}

std::string ErrnoText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

Status WriteAll(int fd, const std::string& data, const std::string& path)
{
    std::size_t done = 0;
    while (done < data.size())
    {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return Error{path, "", "write failed: " + ErrnoText(errno)};
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

} // namespace

Preferences::Preferences(std::string folderPath) : folder(std::move(folderPath))
{
    Load();
}

Preferences::~Preferences()
{
    Status s = Flush();
    (void)s; // already logged by Flush
}

Result<std::string> Preferences::DefaultFolder()
{
    constexpr const char* kGameFolder = "RepairShift/";
    // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
    {
        return Join(xdg, kGameFolder);
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] == '/')
    {
        home = env;
    }
    else
    {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && found->pw_dir[0] == '/')
        {
            home = found->pw_dir;
        }
    }
    if (home.empty())
    {
        return Error{"", "", "no home folder: neither XDG_DATA_HOME nor HOME is set to an absolute path"};
    }
    return Join(Join(home, ".local/share"), kGameFolder);
}

std::string Preferences::GetFilePath() const
{
    return Join(folder, kFileName);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    auto it = values.find(key);
    if (it == values.end())
    {
        return defaultValue;
    }
    const int* v = std::get_if<int>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = values.find(key);
    if (it == values.end())
    {
        return defaultValue;
    }
    const float* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = values.find(key);
    if (it == values.end())
    {
        return std::string(defaultValue);
    }
    const std::string* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const
{
    return values.find(key) != values.end();
}

void Preferences::SetInt(std::string_view key, int value)
{
    Store(key, value);
}

void Preferences::SetFloat(std::string_view key, float value)
{
    Store(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    Store(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key)
{
    auto it = values.find(key);
    if (it != values.end())
    {
        values.erase(it);
        dirty = true;
    }
}

void Preferences::DeleteAll()
{
    if (!values.empty())
    {
        values.clear();
        dirty = true;
    }
}

void Preferences::Store(std::string_view key, Value value)
{
    std::string k(key);
    // Keys are JSON object names, so they must be UTF-8; a key that is not could never be saved.
    if (!IsJsonText(k))
    {
        Log::Warn(kTag, "ignored a preference whose key is not valid UTF-8");
        return;
    }
    auto it = values.find(key);
    if (it != values.end())
    {
        if (SameValue(it->second, value))
        {
            return;
        }
        it->second = std::move(value);
    }
    else
    {
        values.emplace(std::move(k), std::move(value));
    }
    dirty = true;
}

Status Preferences::Flush()
{
    if (!dirty)
    {
        return {};
    }
    Status s = Write();
    if (s.Ok())
    {
        dirty = false;
        failureLogged = false;
    }
    else if (!failureLogged)
    {
        Log::Warn(kTag, "cannot save preferences (will retry): " + s.GetError().Message());
        failureLogged = true;
    }
    return s;
}

Status Preferences::Write() const
{
    Json ints = Json::object();
    Json floats = Json::object();
    Json strings = Json::object();
    Json byteStrings = Json::object();
    for (const auto& [key, value] : values)
    {
        if (const int* i = std::get_if<int>(&value))
        {
            ints[key] = *i;
        }
        else if (const float* f = std::get_if<float>(&value))
        {
            floats[key] = FloatToJson(*f);
        }
        else
        {
            const auto& s = std::get<std::string>(value);
            if (IsJsonText(s))
            {
                strings[key] = s;
            }
            else
            {
                byteStrings[key] = ToHex(s);
            }
        }
    }
    Json root = {
        {"format", kFormat}, {"version", kVersion}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
    if (!byteStrings.empty())
    {
        root["byteStrings"] = byteStrings;
    }
    std::string text;
    try
    {
        text = root.dump(2) + "\n";
    }
    catch (const Json::exception& e)
    {
        return Error{GetFilePath(), "", std::string("cannot encode preferences: ") + e.what()};
    }

    std::error_code ec;
    if (!folder.empty())
    {
        std::filesystem::create_directories(folder, ec);
        if (ec)
        {
            return Error{folder, "", "cannot create folder: " + ec.message()};
        }
    }
    const std::string path = GetFilePath();
    const std::string temp = path + kTempSuffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        return Error{temp, "", "cannot create: " + ErrnoText(errno)};
    }
    Status written = WriteAll(fd, text, temp);
    if (written.Ok() && durable && ::fsync(fd) != 0)
    {
        written = Error{temp, "", "fsync failed: " + ErrnoText(errno)};
    }
    if (::close(fd) != 0 && written.Ok())
    {
        written = Error{temp, "", "close failed: " + ErrnoText(errno)};
    }
    if (!written.Ok())
    {
        ::unlink(temp.c_str());
        return written;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        int error = errno;
        ::unlink(temp.c_str());
        return Error{path, "", "cannot replace: " + ErrnoText(error)};
    }
    if (!durable)
    {
        return {};
    }
    // The rename is only durable once the folder entry is on disk; failing to sync it is not worth an
    // error, the new file is already in place.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

void Preferences::Load()
{
    const std::string path = GetFilePath();
    std::error_code ec;
    std::filesystem::remove(path + kTempSuffix, ec);

    if (!std::filesystem::exists(path, ec))
    {
        return;
    }
    Result<std::string> text = ReadTextFile(path);
    if (!text)
    {
        Log::Warn(kTag, "cannot read preferences, using defaults: " + text.GetError().Message());
        return;
    }
    Result<Json> parsed = ParseJson(*text, path);
    if (!parsed)
    {
        SetAside(path, parsed.GetError().reason);
        return;
    }
    const Json& root = *parsed;
    auto fail = [&](const std::string& where, const std::string& reason)
    {
        SetAside(path, where + ": " + reason);
        values.clear();
    };
    if (!root.is_object())
    {
        fail("/", "expected an object");
        return;
    }
    for (const auto& [name, unused] : root.items())
    {
        (void)unused;
        if (name != "format" && name != "version" && name != "ints" && name != "floats" &&
            name != "strings" && name != "byteStrings")
        {
            fail("/" + name, "unknown key");
            return;
        }
    }
    if (!root.contains("format") || root["format"] != kFormat)
    {
        fail("/format", std::string("expected \"") + kFormat + "\"");
        return;
    }
    if (!root.contains("version") || !root["version"].is_number_integer() || root["version"] != kVersion)
    {
        fail("/version", "expected " + std::to_string(kVersion));
        return;
    }
    for (const char* section : {"ints", "floats", "strings", "byteStrings"})
    {
        if (!root.contains(section))
        {
            continue;
        }
        const Json& entries = root[section];
        const std::string where = std::string("/") + section;
        if (!entries.is_object())
        {
            fail(where, "expected an object");
            return;
        }
        for (const auto& [key, j] : entries.items())
        {
            const std::string at = where + "/" + key;
            if (values.count(key) != 0)
            {
                fail(at, "key stored with two types");
                return;
            }
            if (section[0] == 'i')
            {
                int i = 0;
                if (!IntFromJson(j, i))
                {
                    fail(at, "expected an int");
                    return;
                }
                values.emplace(key, i);
            }
            else if (section[0] == 'f')
            {
                float f = 0.0f;
                if (!FloatFromJson(j, f))
                {
                    fail(at, "expected a float");
                    return;
                }
                values.emplace(key, f);
            }
            else if (section[0] == 's')
            {
                if (!j.is_string())
                {
                    fail(at, "expected a string");
                    return;
                }
                values.emplace(key, j.get<std::string>());
            }
            else
            {
                std::string bytes;
                if (!j.is_string() || !FromHex(j.get<std::string>(), bytes))
                {
                    fail(at, "expected hex digits");
                    return;
                }
                values.emplace(key, std::move(bytes));
            }
        }
    }
}

void Preferences::SetAside(const std::string& path, const std::string& reason)
{
    std::error_code ec;
    std::string aside;
    for (int n = 1; n <= kMaxSetAsideFiles; ++n)
    {
        aside = path + ".bad-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec))
        {
            break;
        }
    }
    if (::rename(path.c_str(), aside.c_str()) == 0)
    {
        Log::Warn(kTag, path + " is not a preferences file (" + reason + "); moved it to " + aside +
                            " and started from defaults");
    }
    else
    {
        Log::Warn(kTag, path + " is not a preferences file (" + reason + ") and cannot be moved aside (" +
                            ErrnoText(errno) + "); starting from defaults");
    }
}

} // namespace engine
