/*
 * Keeps one page in step with a view tree. Events enter through handle, which answers some itself
 * and gives the others to dispatch, where the target view's closure or binding runs. Changes are
 * not drawn on the spot: they set dirty and post one turn on the main queue, and that turn either
 * renders or sends just what is waiting. A render resolves the root, draws it, compares the result
 * with lastPage and passes a frame to onFrame. Event targets are looked up in the tree of the last
 * render, so a first render has to come before events that name a view.
 */
#include "platform/ui/host/view_session.h"

#include <cstdio>

#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/time/device_settings.h"
#include "platform/ui/host/upload_folder.h"
#include "platform/ui/view/transaction.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

ViewSession::Outcome refused(std::string reason) { return {false, std::move(reason)}; }

// Content types are compared exactly, case included: "image/png" passes for image, while pdf takes
// nothing but "application/pdf". An empty allowed list matches no file at all.
bool isOfAllowedType(const std::string& contentType, const std::vector<FileType>& allowed) {
  for (FileType type : allowed) {
    if (type == FileType::any) return true;
    if (type == FileType::image && contentType.starts_with("image/")) return true;
    if (type == FileType::pdf && contentType == "application/pdf") return true;
  }
  return false;
}

// Both checks are needed: sscanf stops after six digits and would accept "#ff80001", and the
// length alone says nothing about the characters. For "#ff8000" the scan gives 255, 128 and 0,
// which become 1.0, about 0.502 and 0.0.
std::optional<Color> parseHexColor(const std::string& text) {
  unsigned red = 0, green = 0, blue = 0;
  if (text.size() != 7 || std::sscanf(text.c_str(), "#%02x%02x%02x", &red, &green, &blue) != 3) return std::nullopt;
  return Color::rgb(red / 255.0, green / 255.0, blue / 255.0);
}

// A binding on the field itself wins over the one in fieldHandlers. The pointer reaches into those
// handlers and is no copy, so it must not be kept past the next render. Null means that neither
// has one.
const Binding<bool>* focusBindingOf(const ResolvedNode& field) {
  if (field.node->handlers && field.node->handlers->focusBinding) return &*field.node->handlers->focusBinding;
  if (field.fieldHandlers && field.fieldHandlers->focusBinding) return &*field.fieldHandlers->focusBinding;
  return nullptr;
}

}  // namespace

ViewSession::ViewSession(RootBody root, Environment environment)
    : root(std::move(root)), currentEnvironment(std::move(environment)) {
  // An animation begun before this session existed belongs to the changes of others.
  Transaction::take(transactionSeen);
  // The command list is shared with the resolver and may outlive this session, so the callback
  // tests the lifetime token before it touches this. Scheduling here is what gets a command out
  // when nothing else asks for a turn.
  commands->onAdd = [this, alive = lifetime.watch()] {
    if (alive) schedule();
  };
}

// Asks refresh work that is still running to stop, since no page is left to show its result.
ViewSession::~ViewSession() {
  for (auto& [path, task] : refreshes) task.cancel();
}

void ViewSession::invalidate() {
  dirty = true;
  schedule();
}

// Joins the requests of a turn into one: the first posts, the rest return early until the posted
// turn clears scheduled. That happens before the work starts, so a change or command made during
// the render can post a further turn. If render was called directly in the meantime, dirty is
// already false and the turn falls to sendCommands, which sends nothing when nothing waits.
void ViewSession::schedule() {
  if (scheduled) return;
  scheduled = true;
  MainQueue::shared().post([this, alive = lifetime.watch()] {
    if (!alive) return;
    scheduled = false;
    if (dirty) render();
    else sendCommands();
  });
}

// Leaves echoes alone: handle calls invalidate whenever it records one, so dirty is set and the
// turn goes to render instead.
void ViewSession::sendCommands() {
  // A command alone (the haptic an onChange plays after the render) needs no render: the
  // tree it would resolve again is the one the page already shows.
  ViewFrame frame;
  frame.commands = commands->take();
  frame.animation = Transaction::take(transactionSeen);
  frame.acknowledged = acknowledged;
  frame.answersEvents = mustAnswerPing;
  mustAnswerPing = false;
  send(frame);
}

// A frame that carries nothing is dropped before it takes a number, so the numbers have no gaps.
// An acknowledgement alone is no reason to send; it travels with the next frame that has one.
void ViewSession::send(ViewFrame& frame) {
  if (!frame.page && frame.commands.empty() && !frame.animation && !frame.answersEvents) return;
  frame.number = ++frames;
  if (onFrame) onFrame(frame);
}

void ViewSession::openInBrowser(const std::string& url) { commands->add({"openURL", url, {}, false}); }

void ViewSession::setEnvironment(Environment environment) {
  currentEnvironment = std::move(environment);
  invalidate();
}

void ViewSession::render() {
  assertOnMainQueue();
  // Cleared before the tree is resolved, not after: a change made while rendering sets it again
  // and so gets another render.
  dirty = false;
  ++renders;
  store.beginRender();
  // Collects what the bodies, the focus bindings and the drawing read, up to reads.end(); the
  // watcher then calls invalidate when one of those values changes. A read moved below the end
  // would not be watched.
  TrackingScope reads;
  resolver.resolve(views::Component(root), currentEnvironment, resolved);
  store.endRender();
  // The tracker takes in the new tree before the drawing below asks it for the running animations.
  lifecycle.update(resolved);
  forgetMeasurementsOffScreen();
  // Focus bindings and control values are read while drawing, so their reads count too.
  applyFocus();
  renderer.render(resolved, lifecycle.runningAnimations(Clock::shared().now()), nextPage);
  reads.end();
  watching.watch(reads);

  ViewFrame frame;
  frame.animation = Transaction::take(transactionSeen);
  frame.commands = commands->take();
  frame.acknowledged = acknowledged;
  // The comparison has to come before the swap. Afterwards lastPage is the new page, and nextPage
  // holds the old one for the next render to draw over.
  const bool changed = nextPage != lastPage;
  if (changed) std::swap(lastPage, nextPage);
  // A field or switch whose setter kept something else than the page shows is sent in full;
  // one that shows what the host keeps needs only the acknowledgement.
  const std::vector<std::string> overruled = overruledEchoes();
  // Read before echoes is cleared: an accepted keystroke or flip gets its frame even when the page
  // did not change.
  frame.answersEvents = !echoes.empty() || mustAnswerPing;
  echoes.clear();
  mustAnswerPing = false;
  // An overruled field alone is enough to write a delta for an unchanged page. When writeDelta
  // returns false, frame.delta stays null and the page goes whole below.
  if (changed || !overruled.empty()) {
    // A page never sent, or asked for again, goes whole.
    if (!mustSendPage && frames > 0 && renderer.writeDelta(lastPage, delta, overruled)) frame.delta = &delta;
    frame.page = &lastPage;
  }
  if (mustSendPage) frame.page = &lastPage;
  // The whole form goes into a buffer of its own, because lastPage must stay as it was drawn for
  // the next render to compare with.
  if (frame.page && !frame.delta) {
    renderer.writeWhole(lastPage, whole);
    frame.page = &whole;
  }
  mustSendPage = false;
  send(frame);
}

// Compares what the bindings hold after their setters ran with what the page shows. With a setter
// that keeps digits only, typing "12a" records "12a" while the binding gives "12", so the path is
// returned; typing "12" returns nothing. Paths that left the tree, or now belong to a view that is
// neither field nor switch, are skipped.
std::vector<std::string> ViewSession::overruledEchoes() const {
  std::vector<std::string> overruled;
  for (const auto& [path, shown] : echoes) {
    const auto found = resolved.byPath.find(path);
    if (found == resolved.byPath.end()) continue;
    const Node& node = *found->second->node;
    std::optional<std::string> kept;
    if (const auto* field = node.payloadAs<TextFieldPayload>()) kept = field->text.get();
    if (const auto* toggle = node.payloadAs<TogglePayload>()) kept = toggle->isOn.get() ? "true" : "false";
    if (kept && *kept != shown) overruled.push_back(path);
  }
  return overruled;
}

// Must run on the freshly resolved tree; against the one before, a view that just left would keep
// its entry for another render.
void ViewSession::forgetMeasurementsOffScreen() {
  // A view that comes back starts with fresh state (but for the screens of a tab view's
  // other tabs), so its first report must reach it even when it is the size it had before.
  const auto offScreen = [this](const auto& entry) { return !resolved.byPath.contains(entry.first); };
  std::erase_if(reportedSizes, offScreen);
  std::erase_if(reportedFrames, offScreen);
}

// focusedPath records which field the host takes to be focused, so a command goes out on a change
// and not at each render. When focus moves from A to B and B comes first in focusFields, B takes
// over focusedPath and A gets no blur; with A first, a blur for A precedes the focus for B. Each
// listed field must have a binding, as it is read without a null test.
void ViewSession::applyFocus() {
  for (const ResolvedNode* field : resolved.focusFields) {
    const Binding<bool>* binding = focusBindingOf(*field);
    const bool wanted = binding->get();
    if (wanted && focusedPath != field->path) {
      focusedPath = field->path;
      commands->add({"focus", field->path, {}, false});
    } else if (!wanted && focusedPath == field->path) {
      focusedPath.clear();
      commands->add({"blur", field->path, {}, false});
    }
  }
}

ViewSession::Outcome ViewSession::handle(const UiEvent& event) {
  assertOnMainQueue();
  // The highest number seen is kept, so 9 arriving after 10 leaves 10. Refused events count too:
  // acknowledged means handled, not accepted.
  if (event.sequence > acknowledged) acknowledged = event.sequence;
  // The events before a ping have been handled: what they changed goes with its answer, a
  // render only when they changed something.
  if (event.kind == UiEventKind::ping) {
    mustAnswerPing = true;
    schedule();
    return {};
  }
  if (event.kind == UiEventKind::resend) {
    // The flag is looked at in render, so a render is asked for as well; it makes the page go even
    // when the drawing equals lastPage.
    mustSendPage = true;
    invalidate();
    return {};
  }
  if (event.kind == UiEventKind::device) {
    // Built afresh from the report, so what the event does not carry is taken from the current
    // environment: the system version, the type size and the openURL action. A value left out here
    // would fall back to what forDevice gives at each report.
    Environment device = Environment::forDevice(event.size, event.hasPointer ? Pointer::present : Pointer::none,
                                                currentEnvironment.systemVersion);
    device.colorScheme = event.dark ? ColorScheme::dark : ColorScheme::light;
    device.reduceMotion = event.reduceMotion;
    device.windowFullScreen = event.fullScreen;
    device.scenePhase = event.visible ? ScenePhase::active : ScenePhase::background;
    device.dynamicTypeSize = currentEnvironment.dynamicTypeSize;
    device.openURL = currentEnvironment.openURL;
    if (!event.languages.empty()) setPreferredLanguages(event.languages);
    setEnvironment(std::move(device));
    return {};
  }
  if (event.kind == UiEventKind::key) {
    // Searched from the back, so of two enabled views with the same key the one later in the list
    // answers. A disabled one is passed over and leaves the key to an earlier view.
    for (auto shortcut = resolved.shortcuts.rbegin(); shortcut != resolved.shortcuts.rend(); ++shortcut) {
      if ((*shortcut)->node->handlers->shortcut != event.value || !(*shortcut)->enabled) continue;
      (*shortcut)->node->handlers->shortcutAction();
      return {};
    }
    return refused("no view answers the key \"" + event.value + "\"");
  }
  // A menu the page hid is closed whether or not its owner is still on screen: the tap on one of
  // its items may have taken the owner away.
  if (event.kind == UiEventKind::contextMenu && !event.flag) {
    if (resolver.closeContextMenu(event.target)) invalidate();
    return {};
  }
  // The changes a handler makes post a turn instead of rendering, so found stays valid through the
  // dispatch. A handler that called render directly would replace the tree under it.
  auto found = resolved.byPath.find(event.target);
  if (found == resolved.byPath.end()) return refused("no view with id \"" + event.target + "\" is on screen");
  Outcome outcome = dispatch(event, *found->second);
  // The page must learn what became of its text or switch, even when the setter kept nothing of it.
  if (outcome.accepted && (event.kind == UiEventKind::input || event.kind == UiEventKind::toggle)) {
    // A later value for the same path replaces the earlier one: after "1" and "12" in one turn
    // just "12" is compared, which is what the page shows by then.
    echoes[event.target] = event.kind == UiEventKind::input ? event.value : (event.flag ? "true" : "false");
    invalidate();
  }
  return outcome;
}

ViewSession::Outcome ViewSession::dispatch(const UiEvent& event, const ResolvedNode& target) {
  const Node& node = *target.node;
  const Handlers* handlers = node.handlers.get();
  const bool isControl = node.kind != NodeKind::empty;
  // Measurements go on for disabled views, and a blur must get through so that a field disabled
  // while it has the focus can still give it up.
  if (isControl && !target.enabled && event.kind != UiEventKind::geometry && event.kind != UiEventKind::frame &&
      event.kind != UiEventKind::blur)
    return refused("the view \"" + event.target + "\" is disabled");

  switch (event.kind) {
    case UiEventKind::tap: {
      if (handlers && handlers->tap) {
        handlers->tap();
        return {};
      }
      // With no tap closure, a link's url is used, and widgetURL for other views. A link replaces
      // widgetURL even when its own url is empty, and the tap is then refused.
      std::string url = node.style.rare().widgetURL;
      if (const auto* link = node.payloadAs<LinkPayload>()) url = link->url;
      if (!url.empty()) {
        // The action comes from the environment the target was resolved with, not from
        // currentEnvironment. Without one the tap still counts as accepted.
        if (target.environment->openURL) target.environment->openURL(url);
        else log.error("no one opens the URL \"" + url + "\"");
        return {};
      }
      return refused("the view \"" + event.target + "\" does not take taps");
    }
    case UiEventKind::magnify:
      if (!handlers || !handlers->magnify) return refused("the view \"" + event.target + "\" cannot be pinched");
      handlers->magnify({event.ended ? View::DragPhase::ended : View::DragPhase::changed, event.scale});
      return {};
    case UiEventKind::dropTarget:
      if (!handlers || !handlers->drop || !handlers->drop->enabled)
        return refused("the view \"" + event.target + "\" takes no drops");
      if (handlers->drop->onTargeted) handlers->drop->onTargeted(event.flag);
      return {};
    case UiEventKind::files:
    case UiEventKind::filesFailed: return receiveFiles(event, target);
    case UiEventKind::input:
      if (const auto* field = node.payloadAs<TextFieldPayload>()) {
        field->text.set(event.value);
        return {};
      }
      return refused("the view \"" + event.target + "\" takes no text");
    case UiEventKind::submit: {
      // The field's own submit closure goes first. Otherwise fieldHandlers is tried, which may be
      // null or lack a closure, hence the second test below.
      const Handlers* submitter = handlers && handlers->submit ? handlers : target.fieldHandlers;
      if (node.kind == NodeKind::textField && submitter && submitter->submit) {
        submitter->submit();
        return {};
      }
      return refused("the view \"" + event.target + "\" has no submit action");
    }
    case UiEventKind::toggle:
      if (const auto* toggle = node.payloadAs<TogglePayload>()) {
        toggle->isOn.set(event.flag);
        return {};
      }
      return refused("the view \"" + event.target + "\" is not a toggle");
    case UiEventKind::select:
      if (const auto* picker = node.payloadAs<PickerPayload>()) {
        // The value must be among the options of the last render, so a page that still shows a
        // removed option cannot select it.
        for (const PickerOption& option : picker->options)
          if (option.value == event.value) {
            picker->selection.set(event.value);
            return {};
          }
        return refused("\"" + event.value + "\" is not an option of \"" + event.target + "\"");
      }
      if (const auto* tabs = node.payloadAs<TabViewPayload>()) {
        for (const Tab& tab : tabs->tabs)
          if (tab.value == event.value) {
            // Chosen on the bar or in the "More" list, the tab shows, also when it was selected already.
            if (tabs->hasMoreItem(target.environment->isWide))
              moreListSlot(store, target.path)->value.set(std::nullopt);
            tabs->selection.set(event.value);
            return {};
          }
        return refused("\"" + event.value + "\" is not a tab of \"" + event.target + "\"");
      }
      if (const auto* date = node.payloadAs<DatePickerPayload>()) {
        if (event.value.empty()) return refused("an empty value for the date picker \"" + event.target + "\"");
        date->value.set(event.value);
        return {};
      }
      if (const auto* color = node.payloadAs<ColorPickerPayload>()) {
        auto parsed = parseHexColor(event.value);
        if (!parsed) return refused("\"" + event.value + "\" is not a colour");
        color->color.set(*parsed);
        return {};
      }
      return refused("the view \"" + event.target + "\" has nothing to select");
    case UiEventKind::focus:
    case UiEventKind::blur: {
      if (node.kind != NodeKind::textField) return refused("the view \"" + event.target + "\" cannot take focus");
      const bool focused = event.kind == UiEventKind::focus;
      // The page may report the new field's focus before the old one's blur; the late blur then
      // finds another path here and leaves it. Recording the focus also keeps applyFocus from
      // sending a command for a focus the page already has.
      if (focused) focusedPath = target.path;
      else if (focusedPath == target.path) focusedPath.clear();
      if (const Binding<bool>* binding = focusBindingOf(target)) binding->set(focused);
      if (handlers && handlers->focus) handlers->focus(focused);
      return {};
    }
    case UiEventKind::geometry: {
      if (!handlers || !handlers->geometry) return refused("the view \"" + event.target + "\" is not measured");
      if (event.size.width < 0 || event.size.height < 0) return refused("a negative size for \"" + event.target + "\"");
      // Repeated reports end here. A first 100 by 40 is inserted and reaches the closure, a second
      // 100 by 40 is accepted without a call, and 100 by 60 is stored and passed on. Otherwise a
      // closure that changes state could cause a render, a new measurement and the same call again
      // without end.
      auto [entry, inserted] = reportedSizes.try_emplace(target.path, event.size);
      if (!inserted && entry->second == event.size) return {};
      entry->second = event.size;
      handlers->geometry(event.size);
      return {};
    }
    case UiEventKind::frame: {
      if (!handlers || !handlers->frame) return refused("the view \"" + event.target + "\" does not follow its frame");
      if (event.size.width < 0 || event.size.height < 0) return refused("a negative size for \"" + event.target + "\"");
      const Rect frame{event.origin, event.size};
      // The origin counts here as well, so a view that moves without changing its size is still
      // reported.
      auto [entry, inserted] = reportedFrames.try_emplace(target.path, frame);
      if (!inserted && entry->second == frame) return {};
      entry->second = frame;
      handlers->frame(frame);
      return {};
    }
    case UiEventKind::hover:
      if (!handlers || !handlers->hover)
        return refused("the view \"" + event.target + "\" does not follow the pointer");
      handlers->hover(event.flag);
      return {};
    case UiEventKind::drag:
      if (!handlers || !handlers->drag) return refused("the view \"" + event.target + "\" cannot be dragged");
      handlers->drag({event.ended ? View::DragPhase::ended : View::DragPhase::changed, event.start, event.translation});
      return {};
    case UiEventKind::visible:
      if (!handlers || !handlers->visible)
        return refused("the view \"" + event.target + "\" does not watch its visibility");
      handlers->visible();
      return {};
    case UiEventKind::dismiss: {
      if (const auto* camera = node.payloadAs<CameraPayload>()) {
        if (camera->onCancel) camera->onCancel();
        return {};
      }
      // The bar's "More" item, and the way back from a tab it lists, show its list.
      if (const auto* tabs = node.payloadAs<TabViewPayload>()) {
        if (!tabs->hasMoreItem(target.environment->isWide))
          return refused("the tab view \"" + event.target + "\" shows every tab on its bar");
        // The slot takes the tab selected now, which shows the list; select puts nullopt in the
        // same slot to bring a tab's screen back.
        moreListSlot(store, target.path)->value.set(tabs->selection.get());
        return {};
      }
      const auto* presentation = node.payloadAs<PresentationPayload>();
      if (!presentation) return refused("the view \"" + event.target + "\" is not a presentation");
      if (interactiveDismissDisabled(target))
        return refused("the sheet \"" + event.target + "\" cannot be dismissed by hand");
      // The session closes nothing itself: the sheet goes once a render reads the binding as
      // false.
      presentation->isPresented.set(false);
      return {};
    }
    case UiEventKind::contextMenu:
      if (!resolver.openContextMenu(target)) return refused("the view \"" + event.target + "\" has no context menu");
      // The resolver is told of the menu directly and not through a binding, so the render is
      // asked for here.
      invalidate();
      return {};
    case UiEventKind::refresh: {
      if (!node.lifecycleHooks || !node.lifecycleHooks->refresh)
        return refused("the view \"" + event.target + "\" does not refresh");
      // The first pull on a path creates an empty Task here, which the test below treats like a
      // finished one. An entry stays after its work ends, and the next pull reuses it.
      Task& running = refreshes[target.path];
      if (!running || running.isFinished()) running = Task::start(node.lifecycleHooks->refresh);
      return {};
    }
    // handle answers these kinds itself and returns before it calls dispatch.
    case UiEventKind::key:
    case UiEventKind::device:
    case UiEventKind::ping:
    case UiEventKind::resend: break;
  }
  return refused("the event does not apply to \"" + event.target + "\"");
}

ViewSession::Outcome ViewSession::receiveFiles(const UiEvent& event, const ResolvedNode& target) {
  const Node& node = *target.node;
  const auto* importer = node.payloadAs<PresentationPayload>();
  // A presentation without onImport is no file importer, but its node may still take files as a
  // drop destination.
  if (importer && !importer->onImport) importer = nullptr;
  const DropDestination* drop =
      node.handlers && node.handlers->drop && node.handlers->drop->enabled ? &*node.handlers->drop : nullptr;
  const auto* camera = node.payloadAs<CameraPayload>();
  if (!importer && !drop && !camera) return refused("the view \"" + event.target + "\" takes no files");
  const bool failed = event.kind == UiEventKind::filesFailed;
  if (camera && failed) return refused("the camera \"" + event.target + "\" reported a failure without a photo");

  // The camera's list is a temporary, which makes the whole expression one; the const reference
  // keeps it alive to the end of the function.
  const std::vector<FileType>& allowed = importer ? importer->allowedTypes
                                         : camera ? std::vector<FileType>{FileType::image}
                                                  : drop->acceptedTypes;
  // Every file is tested before any is stored: one wrong file among three refuses all three and
  // leaves nothing in the upload folder.
  for (const UploadedFile& file : event.files)
    if (!isOfAllowedType(file.contentType, allowed))
      return refused("the file \"" + file.name + "\" is not of a type \"" + event.target + "\" takes");
  if (importer && !importer->allowsMultipleSelection && event.files.size() > 1)
    return refused("the file importer \"" + event.target + "\" takes one file at a time");

  FileImportResult result;
  if (failed) {
    result.failure = event.value.empty() ? "the page could not read the file" : event.value;
  } else {
    // A failed store does not refuse the event. The importer learns of it through result.failure,
    // a drop closure gets an empty list, and the camera's closure is not called.
    try {
      result.files = UploadFolder::shared().store(event.files);
    } catch (const std::exception& failure) {
      log.error(std::string("could not keep the files: ") + failure.what());
      result.failure = failure.what();
    }
  }
  if (importer) {
    // Closed before the closure runs, so that an onImport which presents the importer again is not
    // overridden.
    importer->isPresented.set(false);
    importer->onImport(result);
  } else if (drop) {
    if (drop->onFiles) drop->onFiles(result.files);
  } else if (!result.files.empty() && camera->onImage) {
    camera->onImage(result.files.front());
  }
  return {};
}

}  // namespace quorvel
