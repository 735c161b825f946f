#include "platform/forms/Control.h"

#include "platform/forms/Container.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/widget.h>

#include <cmath>
#include <sstream>

namespace forms {

namespace {

std::string css_color(Color color)
{
    std::ostringstream text;
    text << "rgb(" << int(color.r) << "," << int(color.g) << "," << int(color.b) << ")";
    return text.str();
}

}  // namespace

// The one style provider of this control; replaced styles are removed first.
struct Control::Style {
    Glib::RefPtr<Gtk::CssProvider> provider;
};

Control::Control(Container& parent, std::string name, const DesignRect& design, int tab_index, Gtk::Widget& widget)
    : m_parent(parent),
      m_name(std::move(name)),
      m_widget(&widget),
      m_tab_index(tab_index),
      m_left(design.left),
      m_top(design.top),
      m_width(design.width),
      m_height(design.height)
{
    // A child's design position is in twips; a pixel container holds it divided by 15.
    if (parent.ScaleMode() == ScaleUnit::Pixels) {
        m_left /= TwipsPerPixel;
        m_top /= TwipsPerPixel;
        m_width /= TwipsPerPixel;
        m_height /= TwipsPerPixel;
    }
    m_widget->set_name(m_name);
    m_widget->show();
    parent.add_child(*this);
    place();
}

Control::~Control() = default;

void Control::Left(double value) { m_left = value; place(); }
void Control::Top(double value) { m_top = value; place(); }
void Control::Width(double value) { m_width = value; place(); }
void Control::Height(double value) { m_height = value; place(); }

void Control::Move(double left, double top)
{
    m_left = left;
    m_top = top;
    place();
}

// Each edge is rounded on its own, so controls that meet in the container's unit meet on screen.
// A size below zero is shown as zero: the toolkit has no negative sizes.
void Control::place()
{
    const double left = m_parent.to_pixels(m_left);
    const double top = m_parent.to_pixels(m_top);
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    const int right = static_cast<int>(std::lround(left + m_parent.to_pixels(Width())));
    const int bottom = static_cast<int>(std::lround(top + m_parent.to_pixels(Height())));
    m_parent.place_child(*this, x, y, std::max(0, right - x), std::max(0, bottom - y));
}

void Control::replace_widget(Gtk::Widget& widget)
{
    Gtk::Widget& old_widget = *m_widget;
    widget.set_name(m_name);
    widget.set_visible(old_widget.get_visible());
    widget.set_sensitive(old_widget.get_sensitive());
    m_widget = &widget;
    m_parent.replace_child(*this, old_widget);
    if (m_style)
        apply_style();
    place();
}

bool Control::Visible() const { return m_widget->get_visible(); }
void Control::Visible(bool value) { m_widget->set_visible(value); }
bool Control::Enabled() const { return m_widget->get_sensitive(); }
void Control::Enabled(bool value) { m_widget->set_sensitive(value); }

void Control::SetFocus()
{
    m_widget->set_can_focus(true);
    m_widget->grab_focus();
}

void Control::ZOrder() { m_parent.bring_to_front(*this); }

void Control::ForeColor(Color color)
{
    m_fore_color = color;
    apply_style();
}

void Control::BackColor(Color color)
{
    m_back_color = color;
    apply_style();
}

void Control::SetFont(const Font& font)
{
    m_font = font;
    apply_style();
}

void Control::ToolTipText(const std::string& text) { m_widget->set_tooltip_text(text); }

// Colours and fonts go through one style provider per control; font and colour are inherited
// by the control's inner parts (the label of a check box, for example).
void Control::apply_style()
{
    std::ostringstream css;
    css << "* {";
    if (m_fore_color)
        css << " color: " << css_color(*m_fore_color) << ";";
    if (m_back_color)
        css << " background-color: " << css_color(*m_back_color) << "; background-image: none;";
    if (m_font) {
        if (!m_font->name.empty())
            css << " font-family: \"" << m_font->name << "\";";
        if (m_font->size_points > 0)
            css << " font-size: " << m_font->size_points << "pt;";
        css << " font-weight: " << m_font->weight << ";";
    }
    css << " }";
    auto context = m_widget->get_style_context();
    if (!m_style)
        m_style = std::make_unique<Style>();
    else
        context->remove_provider(m_style->provider);
    m_style->provider = Gtk::CssProvider::create();
    m_style->provider->load_from_data(css.str());
    context->add_provider(m_style->provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    style_changed();
}

}  // namespace forms
