#pragma once
// The File menu's Open, Save and Save As.

#include <QObject>

namespace vx {

class Form1;

class TableFiles : public QObject {
    Q_OBJECT
public:
    explicit TableFiles(Form1& form);

    /// Loads a table file; true when the image was replaced.
    bool Open();
    void Save();
    void SaveAs();

private:
    Form1& form_;
};

}  // namespace vx
