// How the panel's lists and check boxes look to a player: every boss row of a list that has room
// for it is in sight without scrolling, rows close as a classic list's; a list with more rows
// than fit shows its scroll bar without the pointer on it; and two check boxes stacked at the
// design's 16-pixel step leave a gap between their tick boxes on screen.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/settings/ListInspection.h"
#include "tests/gui/settings/PanelTest.h"

#include <gdkmm/pixbuf.h>
#include <gdkmm/window.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using list_inspection::in_view;
using list_inspection::tree_view_of;

class PanelLayout : public PanelTest {};

Gtk::ScrolledWindow& scroller_of(listview::ListView& list)
{
    return dynamic_cast<Gtk::ScrolledWindow&>(list.widget());
}

TEST_F(PanelLayout, EveryBossRowIsInSightWithoutScrolling)
{
    show_panel();
    struct Case {
        const char* name;
        listview::ListView& list;
        int rows;
    };
    for (const Case& list : {Case{"LVSJBOSS", box().LVSJBOSS, 15}, Case{"LVKFBOSS", box().LVKFBOSS, 10},
                             Case{"LVRenWu", box().LVRenWu, 10}}) {
        ASSERT_TRUE(gui_testing::run_until([&] { return in_view(list.list, 1); })) << list.name;
        EXPECT_EQ(list.list.ListItems().Count(), list.rows) << list.name;
        EXPECT_TRUE(in_view(list.list, list.rows)) << list.name << ": its last row is out of sight";
        EXPECT_FALSE(scroller_of(list.list).get_vscrollbar()->get_mapped()) << list.name;
        EXPECT_FALSE(scroller_of(list.list).get_hscrollbar()->get_mapped()) << list.name;
    }
}

TEST_F(PanelLayout, AListWithMoreRowsThanFitShowsItsScrollBar)
{
    show_panel();
    listview::ListView& list = box().LVKFBOSS;
    for (int extra = 0; extra < 10; ++extra)
        list.ListItems().Add("添加的BOSS" + std::to_string(extra));
    const int last = list.ListItems().Count();
    Gtk::ScrolledWindow& scroller = scroller_of(list);
    EXPECT_TRUE(gui_testing::run_until([&] {
        return !in_view(list, last) && scroller.get_vscrollbar()->get_mapped() &&
               gui_testing::allocation_of(*scroller.get_vscrollbar()).width >= 6;
    })) << "no scroll bar in sight while the last row is hidden";
    EXPECT_FALSE(scroller.get_overlay_scrolling());
    for (int extra = 0; extra < 10; ++extra)
        list.ListItems().Remove(last - extra);
}

// A pixel of a screenshot as 0xRRGGBB.
unsigned pixel(const Glib::RefPtr<Gdk::Pixbuf>& shot, int x, int y)
{
    const guint8* p = shot->get_pixels() + y * shot->get_rowstride() + x * shot->get_n_channels();
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

TEST_F(PanelLayout, StackedCheckBoxesLeaveAGapBetweenTheirTickBoxes)
{
    show_panel();
    struct Pair {
        forms::CheckBox& upper;
        forms::CheckBox& lower;
    };
    for (const Pair& pair : {Pair{box().星空神殿C, box().行会活动C}, Pair{box().凌晨重启任务C, box().自动升级技能C}}) {
        Gtk::Widget& upper = pair.upper.widget();
        Gtk::Widget& lower = pair.lower.widget();
        ASSERT_TRUE(gui_testing::run_until([&] { return upper.get_mapped() && lower.get_mapped(); }));
        // Both boxes and the space between them, shot from the screen until the two tick boxes
        // are drawn: down a column through the tick boxes, the upper one, background, then the
        // lower one.
        std::string runs;
        const bool gap = gui_testing::run_until([&] {
            int upper_x = 0, upper_y = 0, lower_x = 0, lower_y = 0;
            upper.get_window()->get_origin(upper_x, upper_y);
            lower.get_window()->get_origin(lower_x, lower_y);
            const int height = lower_y + lower.get_allocated_height() - upper_y;
            auto shot = Gdk::Pixbuf::create(Gdk::Window::get_default_root_window(), upper_x, upper_y,
                                            upper.get_allocated_width(), height);
            if (!shot)
                return false;
            // The tick box is the first thing drawn from the left on the box's middle row.
            const unsigned background = pixel(shot, 0, 0);
            const int middle = upper.get_allocated_height() / 2;
            int left = 0;
            while (left < shot->get_width() / 2 && pixel(shot, left, middle) == background)
                ++left;
            const int column = left + 4;
            runs.clear();
            for (int y = 0; y < height; ++y) {
                const char kind = pixel(shot, column, y) == background ? '.' : '#';
                if (runs.empty() || runs.back() != kind)
                    runs += kind;
            }
            return runs.find("#.#") != std::string::npos;
        }, std::chrono::milliseconds(3000));
        EXPECT_TRUE(gap) << pair.upper.Name() << " and " << pair.lower.Name() << " touch: " << runs;
    }
}

}  // namespace
