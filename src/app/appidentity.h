#pragma once
// Who the program says it is: its title, version, and the addresses of its two links.
#include <QString>
#include <QUrl>

namespace vizaro {

// The version compiled in, four numbers: "1.3.0.0".
QString programVersion();

// The program title made from the program file's name: the name without its folder, cut at its
// first ".", its first letter upper-cased and every other letter lower-cased
// ("vizaro" and "VIZARO.BIN" give "Vizaro"). Empty for an empty name.
QString programTitleFromFileName(const QString& programFile);

// The main window's caption: "<title> <version>", e.g. "Vizaro 1.3.0.0".
QString windowCaption(const QString& programTitle);

// The mail link: a new message to the maker with the subject "Vizaro <version>", whatever the
// program file is called.
QUrl mailLinkUrl();

// The site link: the program's web page.
QUrl siteLinkUrl();

} // namespace vizaro
