/*
 * Runs a button's presses. press() asks can_press(), then walks the scene's bindings, turning the
 * names in each into a component and a method through resolve(), and last calls the run-time
 * listeners. start() sends the same bindings through resolve() without calling anything, so a
 * broken one is logged early. The codec moves a binding's argument between its variant and JSON,
 * and kind_of() and fits() compare that argument with what the method takes.
 */
#include "platform/ui/button.h"

#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"

namespace pq {

// ---------------------------------------------------------------------------
// Binding arguments

Json Codec<BindingArgument>::write(const BindingArgument& a, const WriteContext& w) {
  const MethodArg& v = a.value;
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  // The one-key wrapper keeps an object apart from a text, which is written as a bare string.
  if (auto* o = std::get_if<ObjectRef>(&v)) return Json{{"object", w.object(o->handle())}};
  return Json();
}

bool Codec<BindingArgument>::read(BindingArgument& a, const Json& j, ReadContext& c) {
  if (j.is_null()) return a.value = std::monostate{}, true;
  // Integers go first because is_number() is true for them as well: 3 becomes an Int, 0.5 a Float.
  if (j.is_number_integer()) return read_method_arg(ArgKind::Int, j, a.value, c);
  if (j.is_number()) return read_method_arg(ArgKind::Float, j, a.value, c);
  if (j.is_string()) return read_method_arg(ArgKind::Text, j, a.value, c);
  if (j.is_object() && j.size() == 1 && j.contains("object")) {
    ReadContext::Scope s(c, "object");
    return read_method_arg(ArgKind::Object, j["object"], a.value, c);
  }
  return c.fail("expected null, an integer, a number, a text or {\"object\": path}");
}

// Only an object argument holds a handle; the other kinds stay as they are.
void Codec<BindingArgument>::remap(BindingArgument& a, const Remap& m) {
  if (auto* o = std::get_if<ObjectRef>(&a.value))
    *o = ObjectRef::from_handle(m.object(o->handle()));
}

void ButtonBinding::reflect(TypeBuilder<ButtonBinding>& t) {
  t.field("target", &ButtonBinding::target)
      .field("component", &ButtonBinding::component)
      .field("method", &ButtonBinding::method)
      .field("argument", &ButtonBinding::argument);
}

// ---------------------------------------------------------------------------
// Pressing

namespace {

ArgKind kind_of(const MethodArg& v) {
  if (std::holds_alternative<int32_t>(v)) return ArgKind::Int;
  if (std::holds_alternative<float>(v)) return ArgKind::Float;
  if (std::holds_alternative<std::string>(v)) return ArgKind::Text;
  if (std::holds_alternative<ObjectRef>(v)) return ArgKind::Object;
  return ArgKind::None;
}

// Numbers pass to either number kind; no argument gives the method's default.
bool fits(ArgKind given, ArgKind wanted) {
  if (given == ArgKind::None || given == wanted) return true;
  // An Int 3 fits a method that takes a Float, but the Text "3" does not fit one that takes an
  // Int.
  return (given == ArgKind::Int || given == ArgKind::Float) &&
         (wanted == ArgKind::Int || wanted == ArgKind::Float);
}

}  // namespace

// Checks target, component, method and argument kind in that order. The first failure is logged
// and returns null with `*method` left unset, so callers must test the result before using it.
Component* Button::resolve(size_t index, const MethodInfo** method) const {
  const ButtonBinding& b = on_click[index];
  std::string where =
      "Button \"" + object().path() + "\": on_click " + std::to_string(index) + ": ";
  // The key joins path, index and the failing step, so a repeated press does not log the same
  // failure again, while a different failure of the same binding still shows.
  std::string key = "ui.button:" + object().path() + ":" + std::to_string(index) + ":";
  GameObject* target = b.target.get();
  if (!target) {
    world().log().once(key + "target", where + "no target object");
    return nullptr;
  }
  const TypeInfo* type = types().find(b.component);
  // An unregistered type name and a component the target lacks both end in null here and share one
  // message.
  Component* c = type ? target->get_component(*type) : nullptr;
  if (!c) {
    world().log().once(key + "component",
                       where + "no component " + b.component + " on \"" + target->path() + "\"");
    return nullptr;
  }
  const MethodInfo* m = type->find_method(b.method);
  if (!m) {
    world().log().once(key + "method", where + b.component + " has no method \"" + b.method + "\"");
    return nullptr;
  }
  ArgKind given = kind_of(b.argument.value);
  if (!fits(given, m->arg)) {
    world().log().once(key + "argument", where + b.component + "." + b.method + " takes " +
                                             std::string(arg_kind_name(m->arg)) + ", not " +
                                             std::string(arg_kind_name(given)));
    return nullptr;
  }
  *method = m;
  return c;
}

// Authoring errors show at scene start, not only at the first press.
void Button::start() {
  const MethodInfo* m = nullptr;
  for (size_t i = 0; i < on_click.size(); ++i) resolve(i, &m);
}

bool Button::can_press() const {
  // The walk up the parents comes last, so it runs only once the button's own checks pass.
  return enabled() && object().active_in_hierarchy() && !object().destroy_pending() &&
         interactable && interactable_in_groups(object());
}

void Button::press() {
  if (!can_press()) return;
  // Counted before the bindings run, so a method that reads `presses` sees this press included,
  // and it counts even when no binding resolves.
  ++presses;
  // Bindings may add bindings or destroy things; index, do not iterate.
  for (size_t i = 0; i < on_click.size(); ++i) {
    const MethodInfo* m = nullptr;
    if (Component* c = resolve(i, &m)) {
      // Copied first, because the call may grow `on_click` and move its storage under a reference.
      MethodArg arg = on_click[i].argument.value;
      m->call(*c, arg);
    }
  }
  // The list picks its listeners when this call begins, so one added by a binding above still runs
  // in this press.
  listeners_.call();
}

ListenerId Button::add_listener(std::function<void()> fn) {
  return listeners_.add(std::move(fn));
}

ListenerId Button::add_listener(const Component& owner, std::function<void()> fn) {
  return listeners_.add(std::move(fn), &owner);
}

ListenerId Button::add_listener(Component& owner, std::string_view method) {
  const MethodInfo* m = owner.type_info().find_method(method);
  if (!m) {
    world().log().once("ui.listener:" + owner.type_info().name + ":" + std::string(method),
                       "Button \"" + object().path() + "\": listener " + owner.type_info().name +
                           " has no method \"" + std::string(method) + "\"");
    return 0;
  }
  // The lambda holds a Ref instead of the plain reference, so it can test that the owner still
  // exists before calling it.
  Ref<Component> target(&owner);
  return listeners_.add(
      [target, m] {
        if (Component* c = target.get()) m->call(*c, MethodArg{});
      },
      &owner);
}

bool Button::remove_listener(ListenerId id) {
  return id != 0 && listeners_.remove(id);
}

void Button::pointer_down(int32_t, vec2) {}

void Button::pointer_up(int32_t, vec2, bool inside) {
  if (inside) press();
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("on_click", &Button::on_click)
      .field("presses", &Button::presses);
}

}  // namespace pq
