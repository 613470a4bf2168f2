#pragma once
// Sound data held in memory: interleaved 32-bit float samples in [-1, 1].
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    // Sample frames (one value per channel each).
    int64_t SampleCount() const { return _channels > 0 ? int64_t(_samples.size()) / _channels : 0; }
    float Length() const { return _frequency > 0 ? float(double(SampleCount()) / _frequency) : 0.0f; }
    const std::vector<float>& Samples() const { return _samples; }

    // Reads a RIFF/WAVE file with 8-, 16-, 24- or 32-bit integer or 32-bit float PCM.
    // Returns null after logging the reason when the file is missing or not such a file.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string name = "");
    static std::shared_ptr<AudioClip> DecodeWav(const std::vector<unsigned char>& bytes, std::string name);

private:
    std::string _name;
    int _frequency;
    int _channels;
    std::vector<float> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
