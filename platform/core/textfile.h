#pragma once
// The tool's line reader over an 8-bit regular file: a line ends at LF or CR LF,
// a CR that no LF follows is dropped, the character 26 (Ctrl+Z) ends the file,
// and a read past the end gives an empty line. Failures come back as false,
// with errorString() naming the file and the system's reason.

#include <QByteArray>
#include <QString>

namespace platform {

class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    // Opens `path` for reading, positioned at the top. Fails when already open
    // and for anything but a regular file (a FIFO, a device, a folder).
    bool open(const QString &path);
    // Closes the file. Fails when it is not open.
    bool close();
    bool isOpen() const { return m_fd >= 0; }

    // The next line without its line break. Fails when the file is not open.
    bool readLine(QByteArray &line);
    // The same, keeping at most `maxKeep` bytes of the line: the rest is read past,
    // its bytes (CRs aside) counted into `dropped` and never held in memory.
    bool readLine(QByteArray &line, qsizetype maxKeep, qsizetype *dropped);
    // True while the file is open and nothing is left before its end.
    bool atEnd();

    // What the last failed call met.
    const QString &errorString() const { return m_error; }

private:
    bool fill();
    bool fail(const QString &action, const QString &reason);

    int m_fd = -1;
    QString m_path;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_len = 0;
    bool m_eof = false;       // the system reported the end, or a Ctrl+Z was met
    QString m_error;
};

} // namespace platform
