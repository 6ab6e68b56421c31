#include "user32/controls/StaticControl.h"

#include "qt/QtText.h"
#include "user32/Icon.h"

#include <QIcon>
#include <QLabel>

#include <cstdlib>

namespace winapi {
namespace {

// Without SS_NOPREFIX, & marks a mnemonic and && stands for one &.
QString withoutPrefixes(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the & and takes the next character as it is: "&Open" gives "Open" and "A && B" gives
    // "A & B". An & at the very end has nothing to mark and stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

Qt::Alignment alignmentOf(DWORD style) {
  switch (staticKind(style)) {
    case SS_CENTER: return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT: return Qt::AlignRight | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
  }
}

LPCSTR resourceNameOf(const std::string& name) {
  // A name made of digits only is a resource number, so "101" means resource 101. Other names are
  // returned as a pointer into the argument, which must outlive its use.
  bool numeric = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
  return numeric ? MAKEINTRESOURCE(std::atoi(name.c_str())) : name.c_str();
}

}  // namespace

StaticControl::StaticControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget)
    : Window(new QLabel(parentWidget), parent, entry.id, entry.style, entry.exStyle) {
  auto* label = static_cast<QLabel*>(widget());
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignmentOf(entry.style));
  label->setWordWrap(staticKind(entry.style) != SS_ICON);
  setText(entry.text);
}

bool StaticControl::isIcon() const { return staticKind(style()) == SS_ICON; }

std::string StaticControl::text() const { return m_text; }

void StaticControl::setText(const std::string& bytes) {
  m_text = bytes;
  auto* label = static_cast<QLabel*>(widget());
  if (isIcon()) {
    showIcon(bytes);
  } else {
    label->setText((style() & SS_NOPREFIX) ? fromBytes(bytes) : withoutPrefixes(fromBytes(bytes)));
  }
}

void StaticControl::showIcon(const std::string& resourceName) {
  const QIcon* icon = iconOf(LoadIconA(GetModuleHandleA(NULL), resourceNameOf(resourceName)));
  // When no icon is found, the label keeps its present picture and size.
  if (!icon) return;
  QSize size(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  auto* label = static_cast<QLabel*>(widget());
  label->setPixmap(icon->pixmap(size));
  // The icon's size replaces the size the label had.
  label->resize(size);
}

Window* makeStaticControl(const ControlTemplate& entry, Window* parent, QWidget* parentWidget) {
  return new StaticControl(entry, parent, parentWidget);
}

}  // namespace winapi
