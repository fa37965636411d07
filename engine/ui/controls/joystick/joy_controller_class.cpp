// The tuple "JoystickInfo", the class "JoyController" (on the object class)
// and the joystick calls of the standard library and the object natives.
#include <cstring>
#include <memory>

#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_tuple.h"
#include "engine/ui/controls/joystick/joy_controller.h"
#include "engine/ui/controls/joystick/joystick_device.h"

namespace {

// The elements lie four bytes apart, from Xmin at 0 to NumButtons at 24. That must match
// JoystickDevice::ranges, which is copied out as one block.
void RegisterJoystickInfo() {
  auto* info = new TypeTuple("JoystickInfo");
  unsigned offset = 0;
  for (const char* name : {"Xmin", "Xmax", "Ymin", "Ymax", "Zmin", "Zmax", "NumButtons"}) {
    info->AddElement(name, KernelType(kKernelInt), offset, nullptr);
    offset += sizeof(int32_t);
  }
  info->Initialize();
}

void RegisterJoyController() {
  SampleFields<JoyController> f(new MakingClass<JoyController>("JoyController", KernelType(kKernelObject)));
  // The defaults given here repeat the member initialisers of JoyController; change both together.
  f.Add("tolerance", KernelType(kKernelFloat), &JoyController::tolerance, FloatValue(0.05f));
  f.Add("interval", KernelType(kKernelTime), &JoyController::interval, IntValue(100));
  f.Add("continous", KernelType(kKernelBool), &JoyController::continous);
}

int RenumberJoysticks() { return Joysticks().Renumber(); }

bool JoystickInfo(int id, int32_t (&ranges)[7]) {
  const std::shared_ptr<JoystickDevice> device = Joysticks().At(id);
  // An unknown number leaves the caller's ranges untouched.
  if (!device) return false;
  std::memcpy(ranges, device->ranges, sizeof ranges);
  return true;
}

// The object takes joystick `id`; a controller that has a device only
// starts polling it, and one without a device takes this one.
void GrabJoystick(NamedObject* object, int id) {
  auto* controller = dynamic_cast<JoyController*>(object);
  if (controller && controller->device) {
    controller->StartPolling();
    return;
  }
  const std::shared_ptr<JoystickDevice> device = Joysticks().At(id);
  if (!device) return;
  // Ownership is set before the script runs, so the handler already finds the object as owner.
  // TakeDevice below relies on it as well, since it sets no owner itself.
  device->SetOwner(object);
  Dictionary* args = object->NewInputDictionary();
  TaggedValue number(KernelTag(kKernelInt), ZeroValue());
  number.value.i = id;
  new ObjectValue("id", args, number);
  TaggedValue result;
  object->CallScript("OnGrabJoystick", args, result);
  result.Clearance();
  // Checked again because the script handler may have given the controller a device in the
  // meantime.
  if (controller && !controller->device) controller->TakeDevice(device);
}

void ReleaseJoystick(NamedObject* object) {
  // The list is a copy holding shared pointers, so a handler that renumbers the joysticks neither
  // disturbs the loop nor destroys the device in hand.
  for (const std::shared_ptr<JoystickDevice>& device : Joysticks().OwnedBy(object)) {
    // Cleared first, so in "OnLoseJoystick" the object no longer owns the device.
    device->SetOwner(nullptr);
    TaggedValue result;
    object->CallScript("OnLoseJoystick", nullptr, result);
    result.Clearance();
  }
  auto* controller = dynamic_cast<JoyController*>(object);
  // Needed besides the loop: it stops the timer, and it also frees a device that is no longer in
  // the table after a renumbering and so was not found above.
  if (controller && controller->timerActive) controller->DropDevice();
}

}  // namespace

void InitializeJoyControllerClasses() {
  // A repeated call finds the class and does nothing.
  if (!g_scriptContext || RegisteredType("JoyController")) return;
  RegisterJoystickInfo();
  RegisterJoyController();
}

void RegisterJoystickCalls(ModuleRegistrar& registrar) {
  // The four functions fill the hooks by position, so their order has to follow JoystickHooks.
  registrar.Joysticks(JoystickHooks{RenumberJoysticks, JoystickInfo, GrabJoystick, ReleaseJoystick});
}
