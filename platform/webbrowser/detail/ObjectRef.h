#pragma once
#include <glib-object.h>

#include <memory>

namespace web::detail {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// One strong reference to a GObject, dropped when the holder goes.
template <typename T>
using ObjectRef = std::unique_ptr<T, ObjectUnref>;

}  // namespace web::detail
