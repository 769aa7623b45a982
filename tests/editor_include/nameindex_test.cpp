// The hint look-up's name index against the editor's own text-list look-up.
#include "editor/shared.h"
#include "editor/logic/paramhint.h"

#include <gtest/gtest.h>

TEST(ParamHint, IndexFindsWhatTheTextListFinds)
{
    const QStringList names{"Stra\u00DFe", "\u00E0b", "\u00C0B", "ix", "\u0130x", "Foo", "FOO", "\u00DFx"};
    const paramhint::NameIndex index(names);
    for (const char *word : {"STRASSE", "stra\u00DFe", "\u00C0b", "IX", "\u0131x", "\u0130X", "foo", "\u1E9Ex", "nope"}) {
        const QString w = QString::fromUtf8(word);
        EXPECT_EQ(index.indexOf(w), indexOfText(names, w)) << word;
    }
}
