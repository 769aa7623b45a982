#pragma once
// What the include scan gives the editor: the declarations of the include files
// read at start, the function list's rows and status texts, the name completion
// and the parameter hint over them, and the hint's look-up of the call at the caret.

#include "editor/logic/nativescan.h"
#include "editor/logic/paramhint.h"
#include "platform/completionproposal.h"

#include <QObject>
#include <QString>
#include <memory>

namespace platform {
class TListBox;
class TSynEdit;
}

class IncludeCompletion : public QObject {
public:
    // Attaches the two popups to `editor`; the hint's execute handler is the caller's.
    IncludeCompletion(platform::TSynEdit *editor, QObject *parent);

    // Reads the include files of `folder` once, in name order, and gives `list` its
    // rows. A file that cannot be read is reported and left out.
    void scan(const QString &folder, platform::TListBox *list);

    const nativescan::IncludeScan &declarations() const { return *m_scan; }
    // The status text of a function-list row; empty for no row.
    QString statusText(int row) const;

    // The hint for the native whose call the caret stands in: its parameters and
    // the current one; `CanExecute` false and nothing shown outside a call.
    void paramsExecute(platform::TSynCompletionProposal &proposal, bool &CanExecute) const;

    platform::TSynCompletionProposal *const scpCode;
    platform::TSynCompletionProposal *const scpParams;

private:
    class Adapter;

    std::shared_ptr<nativescan::IncludeScan> m_scan = std::make_shared<nativescan::IncludeScan>();
    paramhint::NameIndex m_index;
};
