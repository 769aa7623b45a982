/*
 * Checks that platform::readRegularFile and platform::openRegularFile accept only regular files. A
 * FIFO, devices, a folder and a missing path are refused with the reason text given, and a regular
 * file holding a zero byte and CRLF comes back byte for byte. A size cap refuses a file above it
 * and reads one of exactly its size.
 */
#include "platform/core/regularfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(RegularFileTest, ReadsOnlyRegularFilesWithoutBlocking)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // The FIFO never gets a writer, so any open that waited for one would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString plain = dir.filePath(QStringLiteral("plain"));
    {
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit length of 5 makes sure the zero byte is written.
        file.write("a\0b\r\n", 5);
    }
    struct Case {
        QString path;
        const char *reason; // nullptr when the file reads
    };
    const Case cases[] = {
        {plain, nullptr},
        {fifo, "not a regular file"},               // would block for a writer
        {QStringLiteral("/dev/zero"), "not a regular file"}, // would never end
        {QStringLiteral("/dev/null"), "not a regular file"},
        {dir.path(), "Is a directory"},
        {dir.filePath(QStringLiteral("missing")), "No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString reason;
        const std::optional<QByteArray> data = platform::readRegularFile(c.path, &reason);
        if (!c.reason) {
            ASSERT_TRUE(data);
            EXPECT_EQ(*data, QByteArray("a\0b\r\n", 5));
        } else {
            EXPECT_FALSE(data);
            EXPECT_EQ(reason, QString::fromLatin1(c.reason));
        }
        QFile file;
        // Opening must succeed exactly when reading does, and the opened file must give the same
        // bytes.
        EXPECT_EQ(platform::openRegularFile(file, c.path, &reason), !c.reason);
        if (!c.reason) {
            EXPECT_EQ(file.readAll(), QByteArray("a\0b\r\n", 5));
        }
    }
}

TEST(RegularFileTest, RefusesAFileAboveTheCap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();
    QString reason;
    // The cap is inclusive: 100 bytes are refused with a cap of 99 and read whole with a cap of
    // 100.
    EXPECT_FALSE(platform::readRegularFile(path, &reason, 99));
    EXPECT_EQ(reason, QStringLiteral("File too large"));
    const std::optional<QByteArray> whole = platform::readRegularFile(path, &reason, 100);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 100);
}

} // namespace
