// The narration as the player gets it from the resources: a plain PCM WAVE file with
// exactly the "fmt " and "data" chunks, 44.1 kHz mono 16-bit, 80-100 s, full scale.
#include "resources/EmbeddedResources.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class Narration : public ::testing::Test {
protected:
    void SetUp() override
    {
        teplobeh::initEmbeddedResources();
        QFile file(":/sounds/AUDIO1.wav");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        wave = file.readAll();
        ASSERT_GE(wave.size(), 44);
    }
    quint32 u32(int at) const { return qFromLittleEndian<quint32>(wave.constData() + at); }
    quint16 u16(int at) const { return qFromLittleEndian<quint16>(wave.constData() + at); }
    QByteArray tag(int at) const { return wave.mid(at, 4); }

    QByteArray wave;
};

TEST_F(Narration, HeaderIsPlainPcmMono16BitAt44100)
{
    EXPECT_EQ(tag(0), "RIFF");
    EXPECT_EQ(u32(4), static_cast<quint32>(wave.size() - 8));
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(22), 1u) << "mono";
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(28), 88200u);
    EXPECT_EQ(u16(32), 2u);
    EXPECT_EQ(u16(34), 16u);
    // Exactly two chunks: the data chunk follows at once and ends the file.
    EXPECT_EQ(tag(36), "data");
    EXPECT_EQ(u32(40), static_cast<quint32>(wave.size() - 44));
    EXPECT_EQ(u32(40) % 2, 0u);
}

TEST_F(Narration, LastsEightyToHundredSecondsAtFullScale)
{
    const qsizetype samples = (wave.size() - 44) / 2;
    const double seconds = static_cast<double>(samples) / 44100.0;
    EXPECT_GE(seconds, 80.0);
    EXPECT_LE(seconds, 100.0);

    int peak = 0;
    bool beyondFullScale = false;
    for (qsizetype i = 0; i < samples; ++i) {
        const int s = qFromLittleEndian<qint16>(wave.constData() + 44 + 2 * i);
        peak = std::max(peak, std::abs(s));
        beyondFullScale |= s == -32768;
    }
    EXPECT_EQ(peak, 32767);
    EXPECT_FALSE(beyondFullScale) << "a sample of -32768 is past the level of 32767";
}

} // namespace
