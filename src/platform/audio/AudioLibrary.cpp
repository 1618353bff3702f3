// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace engine
{
namespace
{
/// One clip to make: a sound or a music track of a parsed file, found in the cache or rendered.
struct RenderJob
{
    const SoundDef* sound = nullptr;
    const MusicDef* music = nullptr;
    std::string file;
    std::string key;
    Result<AudioClip> result = Error{};
};

// What a set of recipe files made, kept in the cache beside the clips, so a start-up whose recipe files
// are the same as last time finds every clip without parsing them: per clip its kind, name, title,
// origin and cache key, each a length and its bytes.
struct IndexEntry
{
    std::string name;
    std::string title;
    std::string origin;
    std::string key;
};

void PutString(std::string& out, const std::string& s)
{
    const std::uint64_t n = s.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out += s;
}

bool GetString(std::string_view& in, std::string& s)
{
    std::uint64_t n = 0;
    if (in.size() < sizeof n)
    {
        return false;
    }
    std::memcpy(&n, in.data(), sizeof n);
    in.remove_prefix(sizeof n);
    if (in.size() < n)
    {
        return false;
    }
    s.assign(in.data(), static_cast<std::size_t>(n));
    in.remove_prefix(static_cast<std::size_t>(n));
    return true;
}

std::string EncodeIndex(const std::vector<IndexEntry>& entries)
{
    std::string out;
    for (const IndexEntry& e : entries)
    {
        PutString(out, e.name);
        PutString(out, e.title);
        PutString(out, e.origin);
        PutString(out, e.key);
    }
    return out;
}

std::optional<std::vector<IndexEntry>> DecodeIndex(std::string_view in)
{
    std::vector<IndexEntry> entries;
    while (!in.empty())
    {
        IndexEntry e;
        if (!GetString(in, e.name) || !GetString(in, e.title) || !GetString(in, e.origin) ||
            !GetString(in, e.key))
        {
            return std::nullopt;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

void Render(RenderJob& job, const SynthCache& cache)
{
    if (job.sound != nullptr)
    {
        job.result = AudioClip::FromFloat(
            job.sound->name, Synth::RenderSound(*job.sound, Synth::SeedFromName(job.sound->name)), 1);
    }
    else
    {
        // Music is long: 16-bit halves its memory, and the tracks are rendered with headroom to spare.
        std::vector<float> pcm = Synth::RenderMusic(*job.music);
        std::vector<std::int16_t> samples(pcm.size());
        for (std::size_t i = 0; i < pcm.size(); ++i)
        {
            const float v = std::round(std::clamp(pcm[i], -1.0f, 1.0f) * 32767.0f);
            samples[i] = static_cast<std::int16_t>(v);
        }
        pcm = {};
        job.result = AudioClip::FromInt16(job.music->name, std::move(samples), 2);
    }
    if (job.result.Ok())
    {
        // Stored straight away, so the rendered samples are freed before the next job renders.
        job.result = cache.Store(job.key, std::move(job.result.Value()));
    }
}
} // namespace

Status AudioLibrary::LoadFolder(const std::string& folder)
{
    std::error_code ec;
    std::vector<std::string> paths;
    std::vector<std::filesystem::path> wavs;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            paths.push_back(entry.path().string());
        }
        else if (entry.is_regular_file() && entry.path().extension() == ".wav")
        {
            wavs.push_back(entry.path());
        }
    }
    if (ec)
    {
        return Error{folder, "", "cannot list folder: " + ec.message()};
    }
    std::sort(paths.begin(), paths.end());
    std::sort(wavs.begin(), wavs.end());
    std::vector<std::pair<std::string, std::string>> texts;
    Status first;
    // Recorded sounds sit beside the recipes; a WAV file's clip is named after the file ("door.wav" is
    // "door").
    for (const std::filesystem::path& wav : wavs)
    {
        Result<AudioClip> clip = WavFile::Load(wav.string(), wav.stem().string());
        Status added = clip ? Add(std::move(clip.Value()), wav.string()) : Status(clip.GetError());
        if (!added)
        {
            Log::Error("audio", added.GetError().Message());
            if (first)
            {
                first = added.GetError();
            }
        }
    }
    for (const std::string& path : paths)
    {
        Result<std::string> text = ReadTextFile(path);
        if (!text)
        {
            Log::Error("audio", text.GetError().Message());
            if (first)
            {
                first = text.GetError();
            }
            continue;
        }
        texts.emplace_back(path, std::move(text.Value()));
    }
    Status loaded = LoadTexts(texts);
    return first ? loaded : first;
}

Status AudioLibrary::LoadFile(const std::string& path)
{
    Result<std::string> text = ReadTextFile(path);
    if (!text)
    {
        return text.GetError();
    }
    return LoadTexts({{path, std::move(text.Value())}});
}

Status AudioLibrary::LoadText(const std::string& text, const std::string& file)
{
    return LoadTexts({{file, text}});
}

Status AudioLibrary::LoadTexts(const std::vector<std::pair<std::string, std::string>>& files)
{
    const auto started = std::chrono::steady_clock::now();
    Status first;
    auto report = [&](const Error& e)
    {
        Log::Error("audio", e.Message());
        if (first)
        {
            first = e;
        }
    };

    const SynthCache cache(cacheFolder);
    const std::string indexKey = cache.GetFolder().empty() ? std::string() : SynthCache::IndexKeyOf(files);
    if (!indexKey.empty())
    {
        if (std::optional<Status> indexed = LoadIndexed(cache, indexKey))
        {
            renderSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            return *indexed;
        }
    }

    std::vector<SoundRecipeFile> parsed;
    std::vector<Json> documents;
    parsed.reserve(files.size());
    documents.reserve(files.size());
    std::vector<std::string> parsedFiles;
    for (const auto& [file, text] : files)
    {
        Result<Json> doc = ParseJson(text, file);
        if (!doc)
        {
            report(doc.GetError());
            continue;
        }
        Result<SoundRecipeFile> recipes = SoundRecipe::Parse(doc.Value(), file);
        if (!recipes)
        {
            report(recipes.GetError());
            continue;
        }
        parsed.push_back(std::move(recipes.Value()));
        documents.push_back(std::move(doc.Value()));
        parsedFiles.push_back(file);
    }

    std::vector<RenderJob> jobs;
    for (std::size_t f = 0; f < parsed.size(); ++f)
    {
        // The recipe's own JSON is its key, so the key changes exactly when what it renders may change.
        for (const SoundDef& s : parsed[f].sounds)
        {
            jobs.push_back(RenderJob{&s, nullptr, parsedFiles[f],
                                     SynthCache::KeyOf("sound", s.name, documents[f]["sounds"][s.name]),
                                     Error{}});
        }
        for (const MusicDef& m : parsed[f].music)
        {
            jobs.push_back(RenderJob{nullptr, &m, parsedFiles[f],
                                     SynthCache::KeyOf("music", m.name, documents[f]["music"][m.name]),
                                     Error{}});
        }
    }
    std::vector<RenderJob*> misses;
    for (RenderJob& job : jobs)
    {
        const std::string& name = job.sound != nullptr ? job.sound->name : job.music->name;
        if (std::optional<AudioClip> hit = cache.Load(job.key, name))
        {
            job.result = std::move(*hit);
        }
        else
        {
            misses.push_back(&job);
        }
        if (!cache.GetFolder().empty())
        {
            cacheFiles.push_back(cache.PathOf(job.key));
        }
    }
    // Longest first, so one long track does not start last and hold everybody up.
    std::stable_sort(misses.begin(), misses.end(),
                     [](const RenderJob* a, const RenderJob* b)
                     { return a->music != nullptr && b->music == nullptr; });
    std::atomic<std::size_t> next{0};
    auto worker = [&]
    {
        for (std::size_t i = next++; i < misses.size(); i = next++)
        {
            Render(*misses[i], cache);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < misses.size(); ++t)
    {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& t : pool)
    {
        t.join();
    }
    rendered += misses.size();

    std::vector<IndexEntry> index;
    for (RenderJob& job : jobs)
    {
        if (!job.result)
        {
            report(job.result.GetError());
            continue;
        }
        if (job.music != nullptr)
        {
            job.result->SetTitle(job.music->title);
        }
        index.push_back({job.result->GetName(), job.music != nullptr ? job.music->title : std::string(),
                         job.file, job.key});
        if (Status added = Add(std::move(job.result.Value()), job.file); !added)
        {
            report(added.GetError());
        }
    }
    // Only a load without a single error is kept: a later start-up that finds it reports nothing.
    if (!indexKey.empty() && first && cache.StoreIndex(indexKey, EncodeIndex(index)))
    {
        cacheFiles.push_back(cache.IndexPathOf(indexKey));
    }
    renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return first;
}

std::optional<Status> AudioLibrary::LoadIndexed(const SynthCache& cache, const std::string& indexKey)
{
    std::optional<std::string> bytes = cache.LoadIndex(indexKey);
    if (!bytes)
    {
        return std::nullopt;
    }
    std::optional<std::vector<IndexEntry>> entries = DecodeIndex(*bytes);
    if (!entries)
    {
        return std::nullopt;
    }
    // Every clip is found before any is added, so a missing one leaves the library as it was for the
    // full load that follows.
    std::vector<AudioClip> found;
    found.reserve(entries->size());
    for (IndexEntry& e : *entries)
    {
        std::optional<AudioClip> clip = cache.Load(e.key, e.name);
        if (!clip)
        {
            return std::nullopt;
        }
        if (!e.title.empty())
        {
            clip->SetTitle(e.title);
        }
        found.push_back(std::move(*clip));
    }
    // The same clips with the same origins as the load that kept the index, so no name can clash with
    // another of them; a clip added meanwhile from elsewhere can.
    Status first;
    for (std::size_t i = 0; i < found.size(); ++i)
    {
        const IndexEntry& e = (*entries)[i];
        if (Status added = Add(std::move(found[i]), e.origin); !added)
        {
            Log::Error("audio", added.GetError().Message());
            if (first)
            {
                first = added.GetError();
            }
        }
        cacheFiles.push_back(cache.PathOf(e.key));
    }
    cacheFiles.push_back(cache.IndexPathOf(indexKey));
    return first;
}

Status AudioLibrary::Add(AudioClip clip, const std::string& origin)
{
    if (clip.GetName().empty())
    {
        return Error{origin, "", "a clip needs a name"};
    }
    auto found = clips.find(clip.GetName());
    if (found != clips.end())
    {
        return Error{origin, clip.GetName(), "name already used by a clip from " + found->second.origin};
    }
    std::string name = clip.GetName();
    clips.emplace(std::move(name), Entry{std::make_unique<AudioClip>(std::move(clip)), origin});
    return {};
}

const AudioClip* AudioLibrary::Find(std::string_view name) const
{
    auto found = clips.find(name);
    return found == clips.end() ? nullptr : found->second.clip.get();
}

std::vector<std::string> AudioLibrary::GetNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, entry] : clips)
    {
        names.push_back(name);
    }
    return names;
}

} // namespace engine
