/*
 * Shows the material list as a Qt table and writes accepted cell edits straight back into it. No
 * row is cached: reading and editing both go through MaterialAt, which walks the list anew. An
 * edit passes from setData through the material cell rules to the material, and views are then
 * told to read the cell again. Rows are added and removed here between Qt's begin and end calls,
 * so a change to the list made elsewhere would leave attached views out of step.
 */
#include "MaterialModel.h"

#include <QLocale>

#include <optional>

#include "ColorCellDelegate.h"
#include "MaterialCellRules.h"
#include "datafiles/MaterialLibrary.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

// Indexed by Column, so the order must match the enum; the empty last title belongs to
// rightHeaderColumn.
const char* const kTitles[] = {"Material Name", "Density (g/cc)", "Tensile (MPa)", "Color", ""};

}  // namespace

MaterialModel::MaterialModel(MaterialLibrary& materials, QObject* parent)
    : QAbstractTableModel(parent), m_materials(materials) {}

// A valid parent would ask for the children of a cell, and a table has none.
int MaterialModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_materials.GetMaterialCount();
}

int MaterialModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

// Counts along the list from its head, so row 2 is found on the third pass. A row past the end
// gives null, as does the -1 of an invalid index, which data and setData rely on.
CMaterialDatabase* MaterialModel::MaterialAt(int row) const {
    if (row < 0) return nullptr;
    int index = 0;
    for (auto pos = m_materials.GetMaterialHeadPosition(); pos; ++index) {
        CMaterialDatabase* material = m_materials.GetNextMaterial(pos);
        if (index == row) return material;
    }
    return nullptr;
}

QVariant MaterialModel::data(const QModelIndex& index, int role) const {
    const CMaterialDatabase* material = MaterialAt(index.row());
    if (!material) return {};
    const int column = index.column();
    if (role == Qt::DecorationRole && column == colorColumn) return ColorSample(material->GetColor());
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const bool edit = role == Qt::EditRole;
    switch (column) {
    case nameColumn: return QString::fromStdString(material->GetName());
    case densityColumn:
        // The edit text must come from FormatFloat, because setData compares against the same call
        // to recognise an unchanged cell; the shown text follows the user's locale instead.
        return edit ? QString::fromStdString(FormatFloat(material->GetDensity()))
                    : QLocale().toString(static_cast<double>(material->GetDensity()), 'g', 6);
    case tensileColumn:
        return edit ? QString::fromStdString(FormatFloat(material->GetTensile()))
                    : QLocale().toString(static_cast<double>(material->GetTensile()), 'g', 6);
    case colorColumn:
        return edit ? QVariant(static_cast<uint>(material->GetColor())) : QVariant();
    default: return {};
    }
}

bool MaterialModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    CMaterialDatabase* material = MaterialAt(index.row());
    if (!material || role != Qt::EditRole) return false;
    const std::string text = value.toString().toStdString();
    bool changed = false;
    switch (index.column()) {
    case nameColumn:
        if (const std::string message = CheckMaterialName(m_materials, material, text); !message.empty()) {
            ShowMessage(message);
        } else {
            material->SetName(text);
            changed = true;
        }
        break;
    case densityColumn:
    case tensileColumn: {
        const bool density = index.column() == densityColumn;
        // Confirmed as offered, the cell's text (six significant digits) may
        // only round the stored number: the text is checked as typed, and the
        // stored number kept whole.
        const float stored = density ? material->GetDensity() : material->GetTensile();
        // The range check comes first, so even an unchanged text is refused when its number lies
        // outside the range.
        std::optional<float> number =
            ReadMaterialNumber(text, density ? value_rules::kMaterialDensity : value_rules::kMaterialTensile);
        // For example, a stored 7.8512345 is offered as "7.85123"; confirming that text keeps
        // 7.8512345.
        if (number && text == FormatFloat(stored)) number = stored;
        if (!number) {
            ShowMessage(density ? kDensityNotANumber : kTensileNotANumber);
        } else {
            density ? material->SetDensity(*number) : material->SetTensile(*number);
            changed = true;
        }
        break;
    }
    case colorColumn:
        material->SetColor(value.toUInt());
        changed = true;
        break;
    default:
        break;
    }
    // Sent after a refusal too, so that the view reads the old value again.
    emit dataChanged(index, index);
    return changed;
}

Qt::ItemFlags MaterialModel::flags(const QModelIndex& index) const {
    switch (index.column()) {
    case nameColumn:
    case densityColumn:
    case tensileColumn: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // Without the editable flag views open no editor here; the colour reaches setData only through
    // a direct call.
    case colorColumn: return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    default: return Qt::ItemIsEnabled;
    }
}

QVariant MaterialModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < columnCount_ ? QString::fromLatin1(kTitles[section]) : QString();
}

void MaterialModel::AppendMaterial(std::unique_ptr<CMaterialDatabase> material) {
    // The count before the insertion is the new row's index: with 3 materials the new one becomes
    // row 3.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_materials.AddMaterial(std::move(material));
    endInsertRows();
}

bool MaterialModel::RemoveRow(int row) {
    // Looked up before beginRemoveRows, so a missing row returns without leaving a removal open.
    const CMaterialDatabase* material = MaterialAt(row);
    if (!material) return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_materials.RemoveMaterial(material);
    endRemoveRows();
    return true;
}
