/*
 * Backs the list view with a model whose rows are the source's rows first, then the texts added
 * one by one; the source makes each text on request, so its rows are not stored. TListBox passes
 * counts, texts, additions and the source to the model and reports the current row as an int, -1
 * for none.
 */
#include "listbox.h"

#include <QAbstractListModel>

namespace platform {

class ListBoxModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int sourceCount() const { return m_source ? m_source->count() : 0; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list: only the invisible root has children. With a source of 3 rows and 2 added
        // texts, the count is 5.
        return parent.isValid() ? 0 : sourceCount() + int(m_added.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        const int row = index.row();
        // In that example row 4 lies past the 3 source rows, so it reads m_added[1].
        return row < sourceCount() ? m_source->text(row) : m_added[row - sourceCount()];
    }
    QString text(int row) const { return row >= 0 && row < rowCount() ? data(index(row), Qt::DisplayRole).toString() : QString(); }

    void setSource(std::shared_ptr<const ListBoxRows> rows)
    {
        // A new source can change every row, so the view is reset rather than told of single rows.
        beginResetModel();
        m_source = std::move(rows);
        endResetModel();
    }
    void add(const QString &text)
    {
        const int row = rowCount();
        beginInsertRows(QModelIndex(), row, row);
        m_added << text;
        endInsertRows();
    }

private:
    std::shared_ptr<const ListBoxRows> m_source;
    QStringList m_added;
};

TListBox::TListBox(QWidget *parent)
    : QListView(parent)
    , m_model(new ListBoxModel(this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

int TListBox::count() const
{
    return m_model->rowCount();
}

QString TListBox::itemText(int row) const
{
    return m_model->text(row);
}

void TListBox::addItem(const QString &text)
{
    m_model->add(text);
}

void TListBox::setRows(std::shared_ptr<const ListBoxRows> rows)
{
    m_model->setSource(std::move(rows));
}

int TListBox::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TListBox::setCurrentRow(int row)
{
    setCurrentIndex(m_model->index(row));
}

} // namespace platform
