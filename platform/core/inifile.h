#pragma once
// settings files with the system's private-profile rules: sections and keys
// compared without regard to case, values trimmed and unquoted on reading,
// writes that change one value in place and leave everything else as it was.
// A file is text in UTF-8 when it is valid UTF-8 (after a byte order mark at its
// start), else in the system's code page; the first of duplicate sections or
// keys is the one read and written.

#include <QString>

#include <memory>

namespace platform {

class TIniFile {
public:
    // Does not touch the file.
    explicit TIniFile(QString path);
    ~TIniFile();

    const QString &fileName() const { return m_path; }

    // The value, trimmed and without one pair of enclosing quotes; `def` when the file,
    // section or key is missing. A key present with an empty value gives "".
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal after "0x"/"0X" (more than two characters); anything else gives `def`.
    int readInteger(const QString &section, const QString &key, int def) const;
    // readInteger with def 0/1, true when not 0.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Creates the file, section or key when missing. Each write reads the file
    // afresh and reaches the disk before it returns, whole or not at all
    // (platform::saveWholeFile); a refused write raises platform::Error("Unable
    // to write to <path>: <reason>") and leaves the file as it was. A value reads
    // back as the text written (one in enclosing quotes gets one more pair),
    // blanks at its ends aside, in whatever encoding the file has.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Flushes cached writes (every write is already on disk).
    void updateFile();

private:
    struct Cache;
    // The file as this object first read it, or last wrote it.
    const Cache &cache() const;

    QString m_path;
    mutable std::unique_ptr<Cache> m_cache;
};

} // namespace platform
