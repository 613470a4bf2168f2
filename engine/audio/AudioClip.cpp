/*
 * Turns WAV bytes into interleaved float samples. LoadWav reads the whole file and passes it to
 * DecodeWav, which walks the chunks for the format and the sample data, converts each sample and
 * hands the result to the constructor. The constructor then replaces a bad rate or channel count
 * and trims the samples to whole frames.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : _name(std::move(name)), _frequency(frequency), _channels(channels), _samples(std::move(samples)) {
    if (_frequency <= 0 || _channels <= 0) {
        Log::Error("AudioClip: clip \"{0}\" has frequency {1} and {2} channels; it stays silent.", _name, frequency,
                   channels);
        // Falling back to 1 keeps the channel count usable as a divisor in the trimming below, and
        // clearing the samples makes the clip zero frames long.
        _frequency = _frequency > 0 ? _frequency : 1;
        _channels = _channels > 0 ? _channels : 1;
        _samples.clear();
    }
    // A partial last frame would be read past the end.
    _samples.resize(_samples.size() - _samples.size() % size_t(_channels));
}

namespace {
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const std::vector<unsigned char>& bytes, std::string name) {
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Log::Error("AudioClip.DecodeWav: \"{0}\" is not a RIFF/WAVE file.", name);
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A chunk header takes 8 bytes, and checking for them also keeps n - body from wrapping below
    // zero. The samples are converted after the loop, so the format chunk may come before or after
    // the data.
    while (pos + 8 <= n) {
        const unsigned char* chunk = bytes.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = int(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = U16(chunk + 32);  // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size < avail ? size : avail;  // tolerate a truncated last chunk
        }
        if (size > avail) break;
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // at 12 has its body at 20 and the next header at 26.
        pos = body + size + (size & 1);
    }
    bool supported = channels > 0 && rate > 0 &&
                     ((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (format == 3 && bits == 32));
    if (!supported || !data) {
        Log::Error("AudioClip.DecodeWav: \"{0}\" has an unsupported format (format {1}, {2} bits, {3} channels).", name,
                   format, bits, channels);
        return nullptr;
    }
    const size_t width = size_t(bits / 8);
    // The division drops a partial last sample: 7 bytes of 16-bit data give 3 samples, which the
    // constructor cuts to 2 for stereo.
    const size_t count = dataSize / width;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * width;
        float v = 0.0f;
        if (format == 3) {
            uint32_t u = U32(s);
            std::memcpy(&v, &u, 4);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 about
            // 0.992.
            v = (float(s[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = float(int16_t(U16(s))) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go in the top of the word so that shifting back down extends the
            // sign: FF FF FF becomes -256, then -1.
            int32_t x = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
            v = float(x) / 8388608.0f;
        } else {
            v = float(double(int32_t(U32(s))) / 2147483648.0);
        }
        samples[i] = v;
    }
    return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("AudioClip.LoadWav: cannot open \"{0}\".", path);
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a name the clip takes the file's, less folder and last extension: "sfx/hit.wav"
    // gives "hit".
    if (name.empty()) {
        size_t slash = path.find_last_of('/');
        name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        size_t dot = name.find_last_of('.');
        if (dot != std::string::npos) name.resize(dot);
    }
    return DecodeWav(bytes, std::move(name));
}

}  // namespace engine
