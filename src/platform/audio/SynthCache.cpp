// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "platform/audio/SynthCache.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/core/Log.h"

// Design notes
// Start-up used to render every recipe, music included, on every run: 73 % of a headless start and 84 MB
// of the peak memory. Rendering at build time alone would leave a recipe edited by hand, or a data folder
// other than the build's, unrendered; a cache keyed by content covers both, and the build fills it ahead
// (rs-synthbake), so a normal run only maps files. Mapping rather than reading keeps the music out of
// memory until it plays; the system's page cache does the streaming.

namespace engine
{
namespace
{
// The synthesis code takes part in every key, so a build that changes how recipes sound never reuses the
// clips of an older one. The build passes a hash of those sources; a build without it uses a fixed name.
#ifdef RS_SYNTH_CODE_HASH
constexpr const char* kCodeIdentity = RS_SYNTH_CODE_HASH;
#else
constexpr const char* kCodeIdentity = "unversioned";
#endif

constexpr char kMagic[8] = {'R', 'S', 'S', 'Y', 'N', 'T', 'H', '1'};
constexpr char kIndexMagic[8] = {'R', 'S', 'S', 'Y', 'N', 'I', 'X', '1'};
/// Samples start at a multiple of this, so mapped floats and shorts are aligned.
constexpr std::size_t kAlign = 16;

struct Header
{
    char magic[8];
    std::uint32_t keyBytes;
    std::uint32_t format;
    std::uint32_t channels;
    std::uint32_t reserved;
    std::int64_t frames;
};
static_assert(sizeof(Header) == 32);

std::size_t SamplesOffset(std::size_t keyBytes)
{
    return (sizeof(Header) + keyBytes + kAlign - 1) / kAlign * kAlign;
}

/// Writes the pieces, in order, to a temporary file beside path and renames it over path, so a reader never
/// maps a file half written (another run may be filling the same cache). False, with nothing left behind,
/// when any step fails.
bool WriteWhole(const std::string& path, std::initializer_list<std::pair<const void*, std::size_t>> pieces)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    static std::atomic<unsigned> counter{0};
    const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok)
    {
        for (const auto& [data, size] : pieces)
        {
            ok = ok && (size == 0 || std::fwrite(data, 1, size, f) == size);
        }
        ok = (std::fclose(f) == 0) && ok;
    }
    if (ok)
    {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok)
    {
        std::filesystem::remove(temp, ec);
    }
    return ok;
}

/// FNV-1a's steps taken a machine word at a time (and the last bytes one by one), with a shift to mix the
/// high bits back in: keys hold whole recipe files, and a byte at a time was a visible part of start-up.
/// Names only files; a file's own copy of its key settles what it holds.
std::uint64_t KeyHash(std::string_view text)
{
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 1469598103934665603ull ^ text.size();
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t))
    {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        h = (h ^ word) * kPrime;
        h ^= h >> 29;
    }
    for (; i < text.size(); ++i)
    {
        h = (h ^ static_cast<unsigned char>(text[i])) * kPrime;
    }
    return h;
}

/// A read-only mapping of a whole file, unmapped when the last clip over it goes.
class Mapping final
{
public:
    Mapping(void* at, std::size_t length) : base(at), size(length) {}
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() { ::munmap(base, size); }

    const unsigned char* Bytes() const { return static_cast<const unsigned char*>(base); }
    std::size_t Size() const { return size; }

private:
    void* base;
    std::size_t size;
};

std::shared_ptr<Mapping> MapFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return nullptr;
    }
    struct stat st
    {
    };
    std::shared_ptr<Mapping> mapping;
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
    {
        const auto length = static_cast<std::size_t>(st.st_size);
        void* at = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED)
        {
            mapping = std::make_shared<Mapping>(at, length);
        }
    }
    ::close(fd);
    return mapping;
}

std::size_t BytesPerSample(SampleFormat format)
{
    return format == SampleFormat::Float32 ? 4 : 2;
}
} // namespace

SynthCache::SynthCache(std::string cacheFolder) : folder(std::move(cacheFolder)) {}

std::string SynthCache::DefaultFolder()
{
    if (const char* env = std::getenv("RS_SYNTH_CACHE"); env != nullptr && *env != '\0')
    {
        return std::string(env) == "off" ? std::string() : std::string(env);
    }
#ifdef RS_SYNTH_CACHE_DIR
    {
        // The build fills this folder; a game installed away from its build tree has none.
        std::error_code ec;
        const std::filesystem::path built(RS_SYNTH_CACHE_DIR);
        if (std::filesystem::is_directory(built.parent_path(), ec))
        {
            return built.string();
        }
    }
#endif
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/')
    {
        return std::string(xdg) + "/RepairShift/sounds";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    {
        return std::string(home) + "/.cache/RepairShift/sounds";
    }
    return {};
}

std::string SynthCache::KeyOf(std::string_view kind, std::string_view name, const Json& recipe)
{
    std::string key = "repairshift-synth ";
    key += kCodeIdentity;
    key += '\n';
    key += kind;
    key += '\n';
    key += name;
    key += '\n';
    key += recipe.dump();
    return key;
}

std::string SynthCache::FileOf(const std::string& key, const char* extension) const
{
    if (folder.empty())
    {
        return {};
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(KeyHash(key)));
    return folder + "/" + hex + extension;
}

std::string SynthCache::PathOf(const std::string& key) const
{
    return FileOf(key, ".pcm");
}

std::string SynthCache::IndexKeyOf(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string key = "repairshift-synth-index ";
    key += kCodeIdentity;
    key += '\n';
    for (const auto& [file, text] : files)
    {
        key += file;
        key += '\n';
        key += std::to_string(text.size());
        key += '\n';
        key += text;
    }
    return key;
}

std::string SynthCache::IndexPathOf(const std::string& key) const
{
    return FileOf(key, ".index");
}

std::optional<std::string> SynthCache::LoadIndex(const std::string& key) const
{
    if (folder.empty())
    {
        return std::nullopt;
    }
    std::shared_ptr<Mapping> mapping = MapFile(IndexPathOf(key));
    const std::size_t head = sizeof kIndexMagic + sizeof(std::uint64_t);
    if (!mapping || mapping->Size() < head + key.size())
    {
        return std::nullopt;
    }
    std::uint64_t keyBytes = 0;
    std::memcpy(&keyBytes, mapping->Bytes() + sizeof kIndexMagic, sizeof keyBytes);
    if (std::memcmp(mapping->Bytes(), kIndexMagic, sizeof kIndexMagic) != 0 || keyBytes != key.size() ||
        std::memcmp(mapping->Bytes() + head, key.data(), key.size()) != 0)
    {
        return std::nullopt; // another key with the same hash, or a damaged file
    }
    const auto* rest = reinterpret_cast<const char*>(mapping->Bytes() + head + key.size());
    return std::string(rest, mapping->Size() - head - key.size());
}

bool SynthCache::StoreIndex(const std::string& key, const std::string& bytes) const
{
    if (folder.empty())
    {
        return false;
    }
    const std::uint64_t keyBytes = key.size();
    return WriteWhole(IndexPathOf(key), {{kIndexMagic, sizeof kIndexMagic},
                                         {&keyBytes, sizeof keyBytes},
                                         {key.data(), key.size()},
                                         {bytes.data(), bytes.size()}});
}

std::optional<AudioClip> SynthCache::Load(const std::string& key, const std::string& name) const
{
    if (folder.empty())
    {
        return std::nullopt;
    }
    const int fd = ::open(PathOf(key).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return std::nullopt;
    }
    // The header and the key are read rather than looked at through the mapping: the first look at a
    // mapped page costs a fault (and the mapping of the pages around it), and a clip that is never played
    // never needs one.
    std::string head(sizeof(Header) + key.size(), '\0');
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0 &&
              static_cast<std::size_t>(st.st_size) >= head.size() &&
              ::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
    Header h{};
    if (ok)
    {
        std::memcpy(&h, head.data(), sizeof h);
        ok = std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.keyBytes == key.size() && h.format <= 1 &&
             (h.channels == 1 || h.channels == 2) && h.frames >= 0;
    }
    const std::size_t size = ok ? static_cast<std::size_t>(st.st_size) : 0;
    const std::size_t offset = ok ? SamplesOffset(h.keyBytes) : 0;
    const SampleFormat format = h.format == 0 ? SampleFormat::Float32 : SampleFormat::Int16;
    if (ok)
    {
        const std::size_t frameBytes = BytesPerSample(format) * h.channels;
        // Another key with the same hash, or a damaged file, is a miss.
        ok = offset <= size && (size - offset) / frameBytes == static_cast<std::size_t>(h.frames) &&
             (size - offset) % frameBytes == 0 &&
             std::memcmp(head.data() + sizeof(Header), key.data(), key.size()) == 0;
    }
    std::shared_ptr<Mapping> mapping;
    if (ok)
    {
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED)
        {
            mapping = std::make_shared<Mapping>(at, size);
        }
    }
    ::close(fd);
    if (!mapping)
    {
        return std::nullopt;
    }
    const void* samples = mapping->Bytes() + offset;
    Result<AudioClip> clip =
        AudioClip::FromShared(name, mapping, samples, format, h.frames, static_cast<int>(h.channels));
    if (!clip)
    {
        return std::nullopt;
    }
    return std::move(clip.Value());
}

AudioClip SynthCache::Store(const std::string& key, AudioClip clip) const
{
    if (folder.empty())
    {
        return clip;
    }
    const std::string path = PathOf(key);

    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.keyBytes = static_cast<std::uint32_t>(key.size());
    h.format = clip.GetFormat() == SampleFormat::Float32 ? 0u : 1u;
    h.channels = static_cast<std::uint32_t>(clip.GetChannels());
    h.frames = clip.GetFrames();
    std::string head(SamplesOffset(key.size()), '\0');
    std::memcpy(head.data(), &h, sizeof h);
    std::memcpy(head.data() + sizeof h, key.data(), key.size());

    const void* samples = clip.GetFormat() == SampleFormat::Float32
                              ? static_cast<const void*>(clip.GetFloatData().data())
                              : static_cast<const void*>(clip.GetInt16Data().data());
    const std::size_t sampleBytes = static_cast<std::size_t>(clip.GetFrames()) *
                                    static_cast<std::size_t>(clip.GetChannels()) *
                                    BytesPerSample(clip.GetFormat());

    if (!WriteWhole(path, {{head.data(), head.size()}, {samples, sampleBytes}}))
    {
        Log::Warn("audio", "cannot write the sound cache file " + path + "; keeping '" + clip.GetName() +
                               "' in memory");
        return clip;
    }
    std::string title = clip.GetTitle() == clip.GetName() ? std::string() : clip.GetTitle();
    if (std::optional<AudioClip> mapped = Load(key, clip.GetName()))
    {
        if (!title.empty())
        {
            mapped->SetTitle(std::move(title));
        }
        return std::move(*mapped);
    }
    return clip;
}

} // namespace engine
