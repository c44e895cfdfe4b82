#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// The temporary catalogue file: a new file of the program's own (owner-only) in the system's folder
// for temporary files. It never outlives this object, whatever path the start-up takes.
class CatalogueFile {
public:
    CatalogueFile();
    ~CatalogueFile();
    CatalogueFile(const CatalogueFile &) = delete;
    CatalogueFile &operator=(const CatalogueFile &) = delete;

    // Creates the file and writes exactly these bytes, then closes it.
    void create(const QByteArray &body);
    // Opens it again for reading and reads it to its end.
    QByteArray openAndReadAll();
    void close();
    void remove();
    QString path() const { return m_file.fileName(); }

private:
    QTemporaryFile m_file;
};
