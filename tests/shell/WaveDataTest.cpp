// The commentary's reading of a WAVE file: the narration as carried, in place and
// uncompressed, and files it must refuse without reading past their end.
#include "resources/EmbeddedResources.h"
#include "shell/commentary/WaveData.h"

#include <QResource>
#include <QtTest>

#include <vector>

using teplobeh::readWave;

namespace {

std::vector<std::byte> bytes(const QByteArray& data)
{
    // The copy holds exactly size() bytes. The terminating zero that QByteArray keeps after its
    // contents is left behind, so the buffer ends where the file does, and an empty array gives an
    // empty vector.
    const auto* first = reinterpret_cast<const std::byte*>(data.constData());
    return {first, first + data.size()};
}

QByteArray little32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray little16(quint16 v)
{
    QByteArray out(2, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// The size field counts the body without its padding, and an odd body gets one zero byte after it.
// "odd" is stored as size 3 and takes 8 + 3 + 1 = 12 bytes. The tag must have at least four
// characters, hence the space in "fmt ".
QByteArray chunk(const char* tag, const QByteArray& body)
{
    return QByteArray(tag, 4) + little32(quint32(body.size())) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray pcmFormat(quint16 format, quint16 channels, quint32 rate, quint16 bits)
{
    // Byte rate and frame size are derived from the other fields: 2 channels of 8 bits at 8000 Hz
    // give 16000 bytes per second and 2 bytes per frame. The body is 16 bytes long.
    return little16(format) + little16(channels) + little32(rate) + little32(rate * channels * bits / 8)
           + little16(quint16(channels * bits / 8)) + little16(bits);
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size leaves out its own eight bytes of tag and size but includes the four of
    // "WAVE", hence the + 4.
    return "RIFF" + little32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

} // namespace

class WaveDataTest : public QObject {
    Q_OBJECT
private slots:
    void narrationIsReadInPlace()
    {
        teplobeh::initEmbeddedResources();
        const QResource resource(QStringLiteral(":/sounds/AUDIO1.wav"));
        QVERIFY(resource.isValid());
        // The player reads the samples where the program carries them.
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        const auto* first = reinterpret_cast<const std::byte*>(resource.data());
        const auto wave = readWave({first, static_cast<std::size_t>(resource.size())});
        QVERIFY(wave.has_value());
        QCOMPARE(wave->sampleRate, 44100u);
        QCOMPARE(wave->channels, quint16(1));
        QCOMPARE(wave->bitsPerSample, quint16(16));
        // 44 = 12 bytes of RIFF header + 24 of format chunk + 8 of data chunk header. Comparing
        // addresses, not contents, is what proves that the samples were not copied.
        QCOMPARE(static_cast<const void*>(wave->samples.data()), static_cast<const void*>(first + 44));
        QCOMPARE(qint64(wave->samples.size()), resource.size() - 44);
    }

    void otherChunksAreSkipped()
    {
        // The LIST body is three bytes long, so a reader that forgot the padding byte would look
        // for the data chunk one byte too early.
        const QByteArray file = riff(chunk("fmt ", pcmFormat(1, 2, 8000, 8)) + chunk("LIST", "odd")
                                     + chunk("data", "abcd"));
        const auto data = bytes(file);
        const auto wave = readWave(data);
        QVERIFY(wave.has_value());
        QCOMPARE(wave->channels, quint16(2));
        QCOMPARE(wave->bitsPerSample, quint16(8));
        QCOMPARE(wave->samples.size(), std::size_t(4));
    }

    void unplayableFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray format = chunk("fmt ", pcmFormat(1, 1, 44100, 16));
        QTest::newRow("empty") << QByteArray();
        // mid(4) drops only the "RIFF" tag, so everything after the wrong tag is still well
        // formed.
        QTest::newRow("not RIFF") << QByteArray("RIFX") + riff(format + chunk("data", "ab")).mid(4);
        QTest::newRow("no data chunk") << riff(format);
        QTest::newRow("data before format") << riff(chunk("data", "ab") + format);
        QTest::newRow("compressed") << riff(chunk("fmt ", pcmFormat(3, 1, 44100, 32)) + chunk("data", "abcd"));
        QTest::newRow("24-bit") << riff(chunk("fmt ", pcmFormat(1, 1, 44100, 24)) + chunk("data", "abc"));
        QTest::newRow("no channels") << riff(chunk("fmt ", pcmFormat(1, 0, 44100, 16)) + chunk("data", "ab"));
        // The format chunk honestly declares two bytes: the format tag is there, the channels,
        // rate and bits are not.
        QTest::newRow("short format") << riff(chunk("fmt ", little16(1)) + chunk("data", "ab"));
        QByteArray truncated = riff(format + chunk("data", QByteArray(100, 'x')));
        // The data chunk still declares 100 bytes, of which 90 are left.
        truncated.chop(10);
        QTest::newRow("data longer than the file") << truncated;
        QByteArray huge = riff(format + chunk("data", "ab"));
        // The file ends with a four-byte size and "ab", so the size starts six bytes from the end.
        // The data would begin at offset 44, and 44 + 0xfffffff0 wraps to 28 in 32 bits, which is
        // less than the file's 46 bytes: a bounds check done in 32 bits would let it through.
        huge.replace(huge.size() - 6, 4, little32(0xfffffff0u));
        QTest::newRow("size near 4 GiB") << huge;
    }
    void unplayableFilesAreRefused()
    {
        QFETCH(QByteArray, file);
        const auto data = bytes(file);
        QVERIFY(!readWave(data).has_value());
    }
};

QTEST_APPLESS_MAIN(WaveDataTest)
#include "WaveDataTest.moc"
