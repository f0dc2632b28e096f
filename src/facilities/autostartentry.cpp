/*
 * Turns a program and its arguments into the text that each platform's start-up mechanism parses.
 * For desktop entries the escaping is layered: quotedForExec protects one word, execValue joins
 * the words and escapes the whole value, and desktopEntry puts it into the file.
 */
#include "facilities/autostartentry.h"

#include <QDir>

namespace {
QString quotedForExec(QString argument) {
    // Backslashes go first; later they would double the ones added for the other characters.
    argument.replace('\\', "\\\\").replace('"', "\\\"").replace('`', "\\`").replace('$', "\\$");
    return '"' + argument + '"';
}

bool needsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Unquoted, an empty argument would vanish from the joined line.
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument)
        if (reserved.contains(c))
            return true;
    return false;
}
} // namespace

QString AutostartEntry::execValue(const QStringList& command) {
    QStringList words;
    for (qsizetype i = 0; i < command.size(); ++i)
        words << (i == 0 || needsQuotes(command[i]) ? quotedForExec(command[i]) : command[i]);
    // For example, a$b is quoted as "a\$b" and ends as "a\\$b", while a%b needs no quotes and ends
    // as a%%b.
    QString value = words.join(' ');
    // "%" starts a field code; the string value itself escapes backslashes.
    return value.replace('%', "%%").replace('\\', "\\\\");
}

QString AutostartEntry::desktopEntry(const QString& name, const QStringList& command) {
    QString entryName = name;
    // A line break would end the Name key early.
    entryName.replace('\n', ' ');
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=%1\n"
                          "Comment=%1 startup script\n"
                          "Exec=%2\n"
                          "StartupNotify=false\n"
                          "Terminal=false\n")
        .arg(entryName, execValue(command));
}

QString AutostartEntry::windowsCommandLine(const QStringList& command) {
    QStringList words;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QString word = i == 0 ? QDir::toNativeSeparators(command[i]) : command[i];
        words << (i == 0 || word.contains(' ') ? '"' + word + '"' : word);
    }
    return words.join(' ');
}
