#pragma once
// The quote rules of a roster line as one scanner, shared by the functions that split lines
// (rosterfile.h) and by the table that holds a roster's fields (rostermodel.h). Internal.
#include <QChar>
#include <QString>
#include <QStringView>

namespace vizaro::detail {

inline constexpr QChar kQuote = u'"';

// The quote rules of a roster line, read character by character. `onField` receives each field
// in order and returns false to stop early. Plain fields are handed out as slices of the text;
// quoted fields are collected, since a doubled quote stands for one.
template <typename Emit> void scanFields(QStringView text, QChar separator, Emit onField) {
    enum class State {
        Start,  // at the start of a field
        Plain,  // in a field that did not start with a quote
        Quoted, // between a field's opening quote and its closing quote
        Joined  // after the closing quote, before the separator: the text joins the field
    };
    if (text.isEmpty())
        return;
    State state = State::Start;
    qsizetype plainStart = 0;
    QString quoted;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        switch (state) {
        case State::Start:
            if (c == kQuote) {
                quoted.clear();
                state = State::Quoted;
            } else if (c == separator) {
                if (!onField(QStringView())) // an empty field
                    return;
            } else {
                plainStart = i;
                state = State::Plain;
            }
            break;
        case State::Plain: // the quote is an ordinary character here
            if (c == separator) {
                if (!onField(text.sliced(plainStart, i - plainStart)))
                    return;
                state = State::Start;
            }
            break;
        case State::Quoted:
            if (c != kQuote) {
                quoted.append(c);
            } else if (i + 1 == size) {
                onField(quoted); // the closing quote ends the text
                return;
            } else if (text[i + 1] == kQuote) {
                quoted.append(kQuote); // a doubled quote is one quote
                ++i;
            } else if (text[i + 1] == separator) {
                if (!onField(quoted)) // closed by the separator, which is used up here
                    return;
                ++i;
                state = State::Start;
            } else {
                state = State::Joined;
            }
            break;
        case State::Joined: // the quote is an ordinary character here too
            if (c == separator) {
                if (!onField(quoted))
                    return;
                state = State::Start;
            } else {
                quoted.append(c);
            }
            break;
        }
    }
    switch (state) {
    case State::Plain:
        onField(text.sliced(plainStart));
        break;
    case State::Start: // the text ended with a separator
        onField(QStringView());
        break;
    case State::Quoted: // never closed: the field takes the rest of the line
    case State::Joined:
        onField(quoted);
        break;
    }
}

} // namespace vizaro::detail
