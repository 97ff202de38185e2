/*
 * Binds the File menu actions to the form; as shown, Open reports that no image was replaced.
 */
#include "files/table_files_ui.h"

#include "main_window/form1.h"

namespace vx {

TableFiles::TableFiles(Form1& form) : QObject(&form), form_(form) {}

bool TableFiles::Open() { return false; }
void TableFiles::Save() {}
void TableFiles::SaveAs() {}

}  // namespace vx
