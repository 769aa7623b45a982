// The hint look-up's name index against a walk of the name list.
#include "editor/logic/paramhint.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The first entry equal to `text` without regard to case, found by walking the list.
int firstIgnoringCase(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TEST(ParamHint, IndexFindsWhatAWalkFinds)
{
    const QStringList names{"Stra\u00DFe", "\u00E0b", "\u00C0B", "ix", "\u0130x", "Foo", "FOO", "\u00DFx"};
    const paramhint::NameIndex index(names);
    for (const char *word : {"STRASSE", "stra\u00DFe", "\u00C0b", "IX", "\u0131x", "\u0130X", "foo", "\u1E9Ex", "nope"}) {
        const QString w = QString::fromUtf8(word);
        EXPECT_EQ(index.indexOf(w), firstIgnoringCase(names, w)) << word;
    }
}

} // namespace
