#include "platform/localauth/owner_password_prompt.h"

#include "platform/runtime/main_queue.h"

namespace quorvel {

Awaitable<std::optional<std::string>> OwnerPasswordPrompt::ask(AuthRequest newRequest) {
  if (answers) answer(std::nullopt);
  auto waiting = std::make_shared<AsyncStream<std::optional<std::string>>>();
  answers = waiting;
  request = std::move(newRequest);
  typed.clear();
  shown.set(true);
  // Only the stream is read after the wait: the prompt may be answered and asked again meanwhile.
  std::optional<std::optional<std::string>> reply = co_await waiting->next();
  co_return reply ? *reply : std::nullopt;
}

void OwnerPasswordPrompt::answer(std::optional<std::string> password) {
  std::shared_ptr<AsyncStream<std::optional<std::string>>> waiting = std::move(answers);
  answers.reset();
  typed.clear();
  shown.set(false);
  if (waiting) waiting->push(std::move(password));
}

View OwnerPasswordPrompt::presented(View content) {
  // A button closes the alert, then answers; closed any other way, the request is cancelled
  // once the closing has run its course.
  Binding<bool> isShown([this] { return shown.get(); },
                        [this](bool show) {
                          if (show) return;
                          shown.set(false);
                          MainQueue::shared().post([this, closed = answers] {
                            if (closed && answers == closed) answer(std::nullopt);
                          });
                        });
  Binding<std::string> password([this] { return typed; }, [this](std::string text) { typed = std::move(text); });
  const std::string cancelTitle = request.cancelTitle.empty() ? "Cancel" : request.cancelTitle;
  content.alert(request.reason, isShown,
                {{cancelTitle, DialogButton::Role::cancel, [this] { answer(std::nullopt); }},
                 {"OK", DialogButton::Role::standard, [this] { answer(typed); }}},
                "Enter your password to continue.",
                AlertField{.placeholder = "Password", .text = password, .secure = true});
  return content;
}

}  // namespace quorvel
