// Damaged picture data must end in a ResourceError that names the picture, never in a crash,
// an exit() from inside libjpeg, or a silently half-grey picture.
#include "shell/pictures/Picture.h"
#include "PictureTestSupport.h"
#include "shell/pictures/ResourceError.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <random>

using namespace assets_test;
using teplobeh::ResourceError;
using teplobeh::Picture;

namespace {

// Feeds damaged copies of the embedded pictures to Picture::fromData and checks how they fail.
// Headers are broken field by field and must be refused at load, while JPEG pixel data cut short
// must fail only when image() is called. Two wider sweeps, by truncation and by flipped bits, go
// through readFully, which accepts either a good picture or a ResourceError. The remaining tests
// cover lookup by name and the name given in the messages.
const char* const kAllPictures[] = {"IMG", "Image2", "Kom", "KomCer", "KomNop", "KomCerNop",
                                    "pist", "sipkar", "sipkal", "Image1"};

// Reading the header and the pixels either works or raises ResourceError; nothing else.
void readFully(const QByteArray& data)
{
    // Only ResourceError is caught: any other exception leaves the function and fails the test.
    // Both stages are run, because fromData can succeed on data whose pixels turn out unreadable
    // in image().
    try {
        const Picture picture = Picture::fromData(data, "fuzz");
        const QImage& image = picture.image();
        EXPECT_EQ(image.size(), picture.size());
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("fuzz"), std::string::npos) << e.what();
    }
}

// The array comes in by value and data() detaches it from the shared bytes, so the caller's
// picture stays intact for the next case. The offset is not checked: four bytes must exist there.
QByteArray withField32(QByteArray data, int offset, quint32 value)
{
    qToLittleEndian(value, data.data() + offset);
    return data;
}

QByteArray withField16(QByteArray data, int offset, quint16 value)
{
    qToLittleEndian(value, data.data() + offset);
    return data;
}

TEST(CorruptPictures, UnreadableHeadersRaiseResourceErrorNamingThePicture)
{
    const QByteArray pist = embeddedPictureFile("pist");
    const QByteArray sipkal = embeddedPictureFile("sipkal");
    const QByteArray img = embeddedPictureFile("IMG");
    // Patching a header field in an empty array would write outside it, so the test ends here.
    ASSERT_FALSE(pist.isEmpty());
    struct Case {
        const char* what;
        QByteArray data;
    };
    // Each patch changes one header field: 10 is the pixel offset, 14 the info header size, 18 the
    // width, 22 the height, 26 the planes, 28 the bits per pixel, 30 the compression, and 54, 58
    // and 62 the masks. Height 0x80000000 has no positive counterpart in 32 bits, so negating it
    // would overflow. Mask 0x0015 is binary 10101, with gaps between its bits.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"unknown format", QByteArray("GIF89a\x01\x00\x01\x00", 10)},
        {"bitmap magic only", QByteArray("BM")},
        {"bitmap cut inside the info header", pist.left(40)},
        {"bitmap missing its last pixel byte", pist.left(pist.size() - 1)},
        {"bitmap zero width", withField32(pist, 18, 0)},
        {"bitmap negative width", withField32(pist, 18, 0xFFFFFFFF)},
        {"bitmap zero height", withField32(pist, 22, 0)},
        {"bitmap absurd height", withField32(pist, 22, 0x7FFFFFFF)},
        {"bitmap most negative height", withField32(pist, 22, 0x80000000)},
        {"bitmap two planes", withField16(pist, 26, 2)},
        {"bitmap 8 bits per pixel", withField16(pist, 28, 8)},
        {"bitmap run-length compressed", withField32(pist, 30, 1)},
        {"bitmap pixels past the end", withField32(pist, 10, static_cast<quint32>(pist.size()))},
        {"bitmap pixels over the header", withField32(pist, 10, 20)},
        {"bitmap info header too small", withField32(pist, 14, 12)},
        {"bitmap info header absurd", withField32(pist, 14, 0xFFFFFF00)},
        {"16-bit masks overlap", withField32(sipkal, 58, 0x7C00)},
        {"16-bit mask zero", withField32(sipkal, 62, 0)},
        {"16-bit mask not contiguous", withField32(sipkal, 62, 0x0015)},
        {"16-bit masks cut off", sipkal.left(58)},
        {"JPEG start marker only", img.left(3)},
        {"JPEG cut inside its header", img.left(120)},
        {"JPEG without its frame header", img.left(2) + QByteArray(200, '\xFF')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // image() is not called, so the error has to come from fromData itself. All cases use
            // the name "pist", even those made from other files: the message must carry the name
            // passed in.
            Picture::fromData(c.data, "pist");
            ADD_FAILURE() << "accepted";
        } catch (const ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("„pist“"), std::string::npos) << e.what();
        }
    }
}

// The failure comes when the pixels are first used, as the same ResourceError, every time.
TEST(CorruptPictures, DamagedJpegPixelsFailOnFirstUseNotAtLoad)
{
    for (const char* name : {"IMG", "Image2", "Kom"}) {
        SCOPED_TRACE(name);
        const QByteArray file = embeddedPictureFile(name);
        // Two thirds of the file keeps the header whole but ends within the pixel data, so this
        // call must succeed.
        const Picture truncated = Picture::fromData(file.left(file.size() * 2 / 3), name);
        EXPECT_FALSE(truncated.size().isEmpty()) << "the header is intact";
        EXPECT_THROW(truncated.image(), ResourceError);
        EXPECT_THROW(truncated.image(), ResourceError) << "and stays unreadable on the next call";
    }
}

// Tests hand the window their own pictures by name. Handed in as data, an embedded picture's
// bytes are that picture, and bytes no decoder accepts fail naming the picture they stand for.
TEST(CorruptPictures, PicturesHandedInAsDataAreReadUnderTheirNames)
{
    for (const char* name : kAllPictures) {
        SCOPED_TRACE(name);
        const Picture embedded = Picture::fromResource(name);
        const Picture handedIn = Picture::fromData(embeddedPictureFile(name), name);
        EXPECT_EQ(handedIn.size(), embedded.size());
        EXPECT_EQ(handedIn.isBitmap(), embedded.isBitmap());
        // QImage compares the pixels themselves, so this holds for two separately decoded images.
        EXPECT_EQ(handedIn.image(), embedded.image());
        try {
            Picture::fromData(QByteArray("not a picture"), name);
            ADD_FAILURE() << "accepted";
        } catch (const ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("„" + std::string(name) + "“"), std::string::npos)
                << e.what();
        }
    }
}

TEST(CorruptPictures, UnknownOrOddNamesAreNotFound)
{
    // A picture is found by its bare name only: a folder, a file extension or an empty name must
    // not match.
    for (const char* name : {"", "nothing", "../pictures/IMG", "IMG.jpg", "pictures/IMG"})
        EXPECT_THROW(Picture::fromResource(name), ResourceError) << name;
}

TEST(CorruptPictures, TruncatedCopiesOfEveryPictureNeverCrash)
{
    for (const char* name : kAllPictures) {
        SCOPED_TRACE(name);
        const QByteArray file = embeddedPictureFile(name);
        ASSERT_FALSE(file.isEmpty());
        // Every length through the headers, then a spread of lengths through the data.
        const int dense = std::min<int>(static_cast<int>(file.size()), 700);
        // The full length is not tried here. A file of at most 700 bytes is finished by this loop;
        // one of 20000 bytes goes on below from 700 in steps of 20000 / 97 = 206, which adds 94
        // lengths.
        for (int length = 0; length < dense; ++length)
            readFully(file.left(length));
        for (int length = dense; length < file.size(); length += std::max<int>(1, static_cast<int>(file.size()) / 97))
            readFully(file.left(length));
    }
}

TEST(CorruptPictures, BitFlippedCopiesOfEveryPictureNeverCrash)
{
    // The fixed seed makes each run damage the same bits, so a failure can be repeated. All
    // pictures draw from this one sequence: adding a picture or another draw changes the damage to
    // those that follow.
    std::mt19937 random(20261215);
    for (const char* name : kAllPictures) {
        SCOPED_TRACE(name);
        const QByteArray file = embeddedPictureFile(name);
        for (int copy = 0; copy < 400; ++copy) {
            QByteArray damaged = file;
            // One to four flips. Two of them may hit the same bit and cancel out, leaving the copy
            // intact, which readFully accepts too.
            const int flips = 1 + static_cast<int>(random() % 4);
            // Half the copies are damaged within the first 200 bytes, where the headers are.
            const auto span = copy % 2 == 0 ? std::min<qsizetype>(200, damaged.size()) : damaged.size();
            for (int i = 0; i < flips; ++i) {
                const auto at = static_cast<qsizetype>(random() % static_cast<unsigned>(span));
                // XOR with a single set bit inverts just that bit of the byte.
                damaged[at] = static_cast<char>(damaged[at] ^ (1 << (random() % 8)));
            }
            readFully(damaged);
        }
    }
}

} // namespace
