#pragma once

// A short 16-bit mono WAV of a sine tone, made in the test so no media file is needed.

#include <cmath>
#include <cstdint>
#include <string>

// The tone's peak sample, reached once the short fade-in is over.
constexpr int wavTonePeak = 12000;

inline std::string wavTone(double seconds, double frequency, int rate = 22050)
{
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::string out;
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double envelope = std::min(1.0, std::min(t, seconds - t) * 50.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(wavTonePeak * envelope * std::sin(2 * M_PI * frequency * t))));
    }
    return out;
}
