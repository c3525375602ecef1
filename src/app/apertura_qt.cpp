#include "app/apertura_qt.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace ambrix {

bool AperturaDesktop::Open(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

}  // namespace ambrix
