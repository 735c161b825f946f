#pragma once
#include "platform/forms/Container.h"
#include "platform/forms/Control.h"

#include <memory>
#include <string>

namespace Cairo { class Context; template <typename T> class RefPtr; }
namespace Glib { template <typename T> class RefPtr; }
namespace Pango { class Layout; }

namespace forms {

// A group box: an etched border with an optional caption at its top-left; it measures its
// children in twips from its own top-left corner.
class Frame : public Control, public Container {
public:
    Frame(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption);
    ~Frame() override;

    ScaleUnit ScaleMode() const override { return ScaleUnit::Twips; }
    Gtk::Fixed& child_area() override;
    std::string Caption() const { return m_caption; }
    // The caption's font and colour.
    void CaptionStyle(const Font& font, Color color);

private:
    struct Impl;
    Frame(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption,
          std::unique_ptr<Impl> impl);
    Glib::RefPtr<Pango::Layout> caption_layout() const;
    void draw(const Cairo::RefPtr<Cairo::Context>& cr) const;

    std::unique_ptr<Impl> m_impl;
    std::string m_caption;
};

}  // namespace forms
