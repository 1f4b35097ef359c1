#pragma once
// The material library editor's grid: one row per material of the list, in
// list order, over the list itself. Columns: name, density (g/cc), tensile
// strength (MPa), colour, and a narrow column at the right that stands for
// the row's right-hand number. A typed value goes through the material cell
// rules; a refused one shows its message and the old value stays.

#include <QAbstractTableModel>

#include <memory>

class CMaterialDatabase;
class MaterialLibrary;

class MaterialModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { nameColumn, densityColumn, tensileColumn, colorColumn, rightHeaderColumn, columnCount_ };

    explicit MaterialModel(MaterialLibrary& materials, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The material of the row; null when there is none.
    CMaterialDatabase* MaterialAt(int row) const;
    // Appends the material at the end of the list and its row at the end of the grid.
    void AppendMaterial(std::unique_ptr<CMaterialDatabase> material);
    // Removes the row's material from the list and the grid; false when the row has none.
    bool RemoveRow(int row);

private:
    MaterialLibrary& m_materials;
};
