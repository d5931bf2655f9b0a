#pragma once
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Pictures of the user interface, decoded once at start from the picture list file, with
// the resized copies the list asks for. Forms copy a cached picture by its file name.
class TPictureLoader {
public:
    // Reads the list and loads every picture. The list's paths are resolved inside the program
    // folder; the problems of one load are reported together, in one box and in the log.
    // scrambled lists are not used by the client and are read as plain text.
    TPictureLoader(const QString& listFile, bool scrambled);
    ~TPictureLoader();
    TPictureLoader(const TPictureLoader&) = delete;
    TPictureLoader& operator=(const TPictureLoader&) = delete;

    // Copies the cached picture of that name into target; a name without a folder part is
    // looked up in the base folder. A name not in the cache is reported and target is left
    // as it was (false).
    bool AssignPicture(QImage& target, const QString& fileName) const;
    bool AssignPicture(QPixmap& target, const QString& fileName) const;

    const QStringList& Names() const { return names; }
    const QList<QImage>& Pictures() const { return pictures; }
    const QString& Base_Folder() const { return baseFolder; }
    // What went wrong while loading, one text per problem.
    const QStringList& Load_Problems() const { return problems; }

private:
    void LoadAllPictures(const QStringList& lines);
    int Find(const QString& fileName) const;

    QStringList names;
    QList<QImage> pictures;
    QString listFile;
    bool scrambled = false;
    QString baseFolder;
    QStringList problems;
};

extern TPictureLoader* PictureLoader;
