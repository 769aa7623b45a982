#pragma once
// The tool's line reader over an 8-bit text file: a line ends at LF or CR LF,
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

    // Opens `path` for reading, positioned at the top. Fails when already open.
    bool open(const QString &path);
    // Closes the file. Fails when it is not open.
    bool close();
    bool isOpen() const { return m_fd >= 0; }

    // The next line without its line break. Fails when the file is not open.
    bool readLine(QByteArray &line);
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
