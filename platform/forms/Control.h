#pragma once
#include "platform/forms/Color.h"
#include "platform/forms/Font.h"
#include "platform/forms/Units.h"

#include <memory>
#include <optional>
#include <string>

namespace Gtk { class Widget; }

namespace forms {

class Container;

// Base of every control placed in a container: its position and size are kept in the container's
// unit as doubles, so fractions pass through; they become whole device pixels only when handed to
// the toolkit (each edge rounded on its own, so neighbours meet without gaps).
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    double Left() const { return m_left; }
    double Top() const { return m_top; }
    virtual double Width() const { return m_width; }
    virtual double Height() const { return m_height; }
    void Left(double value);
    void Top(double value);
    void Width(double value);
    void Height(double value);
    void Move(double left, double top);

    bool Visible() const;
    void Visible(bool value);
    bool Enabled() const;
    void Enabled(bool value);
    void SetFocus();
    // Brings the control in front of its siblings.
    void ZOrder();

    int TabIndex() const { return m_tab_index; }
    const std::string& Name() const { return m_name; }
    Container& Parent() const { return m_parent; }

    void ForeColor(Color color);
    void BackColor(Color color);
    // Black until a colour is set.
    Color BackColor() const { return m_back_color.value_or(Color{}); }
    void SetFont(const Font& font);
    void ToolTipText(const std::string& text);

    // The toolkit widget, for the platform layer only.
    Gtk::Widget& widget() const { return *m_widget; }

protected:
    // The widget is owned by the derived control and must outlive this base.
    Control(Container& parent, std::string name, const DesignRect& design, int tab_index, Gtk::Widget& widget);
    // Re-sends the geometry to the toolkit, after a derived control changed its natural size.
    void place();
    // Puts another widget, owned by the derived control as well, in the old one's place: the
    // same rectangle, stacking, visibility, state and style. The old widget leaves the container.
    void replace_widget(Gtk::Widget& widget);
    void apply_style();
    // Called after a colour or font changed.
    virtual void style_changed() {}

private:
    Container& m_parent;
    std::string m_name;
    Gtk::Widget* m_widget;
    int m_tab_index;
    double m_left, m_top, m_width, m_height;
    // Each is left to the theme until set.
    std::optional<Color> m_back_color;
    std::optional<Color> m_fore_color;
    std::optional<Font> m_font;
    struct Style;
    std::unique_ptr<Style> m_style;
};

}  // namespace forms
