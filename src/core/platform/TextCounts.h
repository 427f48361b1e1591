#pragma once
// What the price counts in a text: its characters, the CR LF pairs in it, its
// blanks (character 32) and its objects (U+FFFC, a picture or a note). The editor keeps these for
// its whole text as it changes; a selection or a loaded text is counted at once, sixteen characters
// at a time where the processor allows.
#include <QStringView>

namespace brivex {

struct TextCounts {
    qsizetype chars = 0;  // UTF-16 code units
    qsizetype pairs = 0;  // CR LF pairs (a CR followed by a LF)
    qsizetype blanks = 0; // characters 32
    // Characters outside the Basic Multilingual Plane: each takes two code
    // units (a high and a low surrogate) and is one character.
    qsizetype astral = 0;
    // Object characters U+FFFC: each stands for a picture or a note mark in
    // the text, which is no lettering.
    qsizetype objects = 0;
    // The characters: code points, a lone surrogate counting as one.
    qsizetype characters() const { return chars - astral; }
    bool operator==(const TextCounts &) const = default;
};

// Counts the whole of `text`. A LF is never a CR, so pairs cannot overlap;
// nor can surrogate pairs.
TextCounts countText(QStringView text);

} // namespace brivex
