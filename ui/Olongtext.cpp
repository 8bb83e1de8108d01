/*
 * Flows a paragraph into a window as one OText per word, moving the cursor (x, y) along.
 * addParagraph splits the text, then places words until one crosses `right`; finishLine aligns the
 * words gathered so far and the crossing word starts the next line. Margins and font fields are
 * read during each call, so a change to them applies to the next paragraph.
 */
#include "ui/Olongtext.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/FontRecord.h"
#include "engine/OWindow.h"
#include "ui/Otext.h"

OLongText::OLongText(OWindow* w) : window(w) {
    if (window) {
        right = static_cast<int>(window->logicalWidth());
        bottom = static_cast<int>(window->logicalHeight());
    }
}

void OLongText::addParagraph(const char* text) {
    if (!text || !*text || !window) return;

    FontRecord font;
    std::memcpy(font.face, face, sizeof font.face);
    font.face[sizeof font.face - 1] = 0;
    font.height = height;
    font.weight = weight;
    font.colour = colour;
    font.width = width;
    font.escapement = escapement;
    font.orientation = orientation;
    font.italic = italic;
    font.underline = underline;

    // Every white-space character (and the end of the text) ends a word, so a run of blanks
    // gives words that are only a blank.
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0, n = std::strlen(text); i <= n; ++i) {
        unsigned char c = i < n ? static_cast<unsigned char>(text[i]) : 0;
        if (c == 0 || std::isspace(c)) {
            words.push_back(word + ' ');
            word.clear();
        } else {
            word += static_cast<char>(c);
        }
    }

    std::vector<OText*> line;
    auto finishLine = [&]() {
        if (!line.empty()) {
            OText* last = line.back();
            // Space between the end of the last word, its trailing blank included, and `right`.
            // With right 336 and a line ending at 300 it is 36: centring shifts the words by 18,
            // right alignment by 36. It is negative when the last word overruns, which moves the
            // line left.
            int freeSpace = right - static_cast<int>(last->x + last->measuredWidth);
            int shift = alignment == alignLeft     ? 0
                        : alignment == alignCentre ? freeSpace / 2
                                                   : freeSpace;
            if (shift != 0)
                for (OText* t : line) t->moveTo(t->x + shift, t->y, t->z);
        }
        line.clear();
    };

    for (size_t i = 0; i < words.size(); ++i) {
        bool lastWord = i + 1 == words.size();
        auto* t = new OText();
        t->setFont(font);
        t->setText(words[i].c_str());
        // Added before its size is read: without a window, measure() only takes over the object's
        // own width and height.
        window->addGraph(t);
        t->moveTo(x, y, 0);
        int w = static_cast<int>(t->measuredWidth);
        int h = static_cast<int>(t->measuredHeight);
        if (!lastWord && x + w <= right) {
            x += w;
            line.push_back(t);
            continue;
        }
        // The last word joins the current line even if it passes `right`.
        if (lastWord) line.push_back(t);
        finishLine();
        x = left;
        y += h;
        if (!lastWord) {
            t->moveTo(x, y, 0);
            x += w;
            line.push_back(t);
        }
    }
}
