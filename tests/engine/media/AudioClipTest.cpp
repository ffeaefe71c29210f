/*
 * Builds small PCM WAV files in memory, reads them with AudioClip::FromWav and plays the clips
 * through an AudioSource in fixed 0.1 s frames. MakeWav assembles the bytes with the Put helpers,
 * and one test also sends them through a temporary file. Sample values play no part: the checks
 * concern the header's figures, the refusal of broken files and the position of the play head,
 * whose expected values follow from frames divided by rate.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MediaFormatError.h"

using namespace qel::engine;

namespace {

// Writes the lowest byte first, as RIFF files require: 8000 is 0x1F40 and becomes 40 1F 00 00.
void PutU32(std::vector<std::byte>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xff));
}

void PutU16(std::vector<std::byte>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::byte>(v & 0xff));
    out.push_back(static_cast<std::byte>(v >> 8));
}

// Copies exactly four characters and no terminator, so a tag must have at least four. That is why
// "fmt " carries its trailing space.
void PutTag(std::vector<std::byte>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
}

// A PCM WAV file of frames silent frames, with a "LIST" chunk before the data as real files have.
std::vector<std::byte> MakeWav(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // The bytes of one frame across all channels: 2 channels of 16 bits give 4. The data size is
    // frames times this in 32 bits, so it wraps if the product reaches 2^32.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    const std::uint32_t dataBytes = frames * blockAlign;
    std::vector<std::byte> body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    PutU32(body, 16);
    PutU16(body, 1);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * blockAlign);
    PutU16(body, blockAlign);
    PutU16(body, bits);
    // A reader has to step over four bytes here although the size says three. Without the padding
    // rule it would look for the "data" tag one byte too early.
    PutTag(body, "LIST");
    PutU32(body, 3); // odd size: padded with one byte
    body.insert(body.end(), {std::byte{'a'}, std::byte{'b'}, std::byte{'c'}, std::byte{0}});
    PutTag(body, "data");
    PutU32(body, dataBytes);
    body.insert(body.end(), dataBytes, std::byte{0});
    // The body is built first because the RIFF size must be known before it is written. It counts
    // everything from "WAVE" on, but not the eight bytes of the RIFF tag and the size itself.
    std::vector<std::byte> file;
    PutTag(file, "RIFF");
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Reads as char and converts afterwards, since stream iterators work on character types and not on
// std::byte. A file that cannot be opened gives an empty vector.
std::vector<std::byte> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

} // namespace

TEST(AudioClip, LengthComesFromTheWavHeader)
{
    struct Case {
        std::uint32_t frames;
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
        double seconds;
    };
    // The length is frames / rate, so 66150 / 44100 gives 1.5 s. Channels and bits vary between
    // the cases to show that they do not change it.
    for (const Case& c : {Case{22050, 1, 22050, 16, 1.0}, Case{66150, 2, 44100, 16, 1.5}, Case{4000, 1, 8000, 8, 0.5}}) {
        const auto path = std::filesystem::temp_directory_path() / ("qel-media-" + std::to_string(c.frames) + ".wav");
        const auto wav = MakeWav(c.frames, c.channels, c.rate, c.bits);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before ReadFile opens the same path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        auto clip = AudioClip::FromWav("beep", ReadFile(path));
        std::filesystem::remove(path);
        EXPECT_NEAR(clip->get_length(), c.seconds, 1e-6);
        EXPECT_EQ(clip->get_samples(), c.frames);
        EXPECT_EQ(clip->get_channels(), c.channels);
        EXPECT_EQ(clip->get_frequency(), static_cast<int>(c.rate));
        EXPECT_EQ(clip->get_name(), "beep");
    }
}

TEST(AudioClip, BrokenFilesAreRefusedWithTheirName)
{
    auto truncated = MakeWav(1000, 1, 8000, 16);
    // The data chunk still claims 2000 bytes but only 1990 follow.
    truncated.resize(truncated.size() - 10);
    auto notWave = MakeWav(10, 1, 8000, 16);
    // Byte 8 is the first letter of "WAVE", after the RIFF tag and the size. The third input, five
    // zero bytes, is too short even for that 12-byte opening.
    notWave[8] = std::byte{'X'};
    for (const auto& bytes : {truncated, notWave, std::vector<std::byte>(5)}) {
        try {
            AudioClip::FromWav("Assets/Sound/bad.wav", bytes);
            ADD_FAILURE() << "loaded a broken file";
        } catch (const MediaFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("Assets/Sound/bad.wav"), std::string::npos) << e.what();
        }
    }
}

TEST(AudioSource, PlaysForTheClipsLengthThenStops)
{
    Runtime rt({.clock = ClockMode::FixedStep, .targetFrameRate = 10});
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.clip = AudioClip::FromWav("half", MakeWav(4000, 1, 8000, 16));
    source.pitch = 1;
    source.Play();
    ASSERT_TRUE(source.get_isPlaying());
    rt.Run(3);
    EXPECT_TRUE(source.get_isPlaying());
    EXPECT_NEAR(source.get_time(), 0.3, 1e-4);
    // The clip lasts 4000 / 8000 = 0.5 s. Six frames make 0.6 s, so playback has ended and the
    // head is back at 0.
    rt.Run(3);
    EXPECT_FALSE(source.get_isPlaying());
    EXPECT_EQ(source.get_time(), 0);

    source.loop = true;
    source.Play();
    // Seven frames are 0.7 s, and with looping the head wraps at 0.5 s and stands at 0.2 s.
    rt.Run(7);
    EXPECT_TRUE(source.get_isPlaying());
    EXPECT_NEAR(source.get_time(), 0.2, 1e-4);
}

TEST(AudioSource, PitchScalesThePlayHeadAndPauseHoldsIt)
{
    Runtime rt({.clock = ClockMode::FixedStep, .targetFrameRate = 10});
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.clip = AudioClip::FromWav("one", MakeWav(8000, 1, 8000, 16));
    // At pitch 2 the head moves 0.2 s for each 0.1 s frame, so two frames reach 0.4 s of the 1 s
    // clip.
    source.pitch = 2;
    source.Play();
    rt.Run(2);
    EXPECT_NEAR(source.get_time(), 0.4, 1e-4);
    source.Pause();
    rt.Run(2);
    EXPECT_NEAR(source.get_time(), 0.4, 1e-4);
    EXPECT_FALSE(source.get_isPlaying());
    // Playback goes on from the held 0.4 s, and one frame at pitch 2 takes it to 0.6 s. A restart
    // would give 0.2 s.
    source.UnPause();
    rt.Run(1);
    EXPECT_NEAR(source.get_time(), 0.6, 1e-4);
}
