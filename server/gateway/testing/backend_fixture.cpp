/*
 * Runs real gateway processes against a throwaway database and lets tests sign in, query and
 * inspect them. The constructor keeps a fixed order: create the database, migrate it with a run
 * that ends, apply the set-up SQL, then fork the serving process and read its port from its log.
 * The data folder links the two sides: the logs go there, and the sign-in and token helpers read
 * mail and the signing secret from it. Destruction stops the processes before it drops the
 * database and removes the folder.
 */
#include "server/gateway/testing/backend_fixture.h"

#include "server/gateway/jwt.h"

#include <libpq-fe.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace quorvel::server::testing {

namespace fs = std::filesystem;

namespace {

// The owner's URL, or with `login` "gateway-url" that of the gateway's login.
std::string localPostgresUrl(const std::string& login = {}) {
  std::string command = QUORVEL_LOCAL_POSTGRES + (login.empty() ? "" : " " + login);
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
  if (!pipe) throw std::runtime_error("Could not run " QUORVEL_LOCAL_POSTGRES);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  // A failed script shows here, by empty or unexpected output; rfind from position 0 matches only
  // at the very start.
  if (output.rfind("postgresql://", 0) != 0) throw std::runtime_error("scripts/local-postgres gave no URL: " + output);
  return output;
}

std::string withDatabase(const std::string& url, const std::string& name) {
  return url.substr(0, url.rfind('/') + 1) + name;
}

// Opens a connection for this one call and closes it on return, so session state such as a SET or
// a temporary table does not reach the next call.
Rows execute(const std::string& url, const std::string& statement,
             const std::vector<std::optional<std::string>>& parameters) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(url.c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK)
    throw std::runtime_error(std::string("Could not connect: ") + PQerrorMessage(connection.get()));
  // libpq prints notices to stderr by default, such as the one for dropping a database that does
  // not exist.
  PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
  std::vector<const char*> values;
  // A null pointer stands for SQL NULL. The others point into `parameters`, which must stay
  // unchanged until the query has run.
  for (const auto& parameter : parameters) values.push_back(parameter ? parameter->c_str() : nullptr);
  // PQexecParams accepts a single command, so a string with several statements is refused.
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexecParams(connection.get(), statement.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                   nullptr, nullptr, 0),
      &PQclear);
  auto status = PQresultStatus(result.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
    throw std::runtime_error("SQL failed: " + statement + ": " + PQerrorMessage(connection.get()));
  Rows rows;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    rows.emplace_back();
    // PQgetvalue returns an empty string for NULL too, so only PQgetisnull can tell the two apart.
    for (int column = 0; column < PQnfields(result.get()); ++column)
      rows.back().push_back(PQgetisnull(result.get(), row, column)
                                ? std::nullopt
                                : std::optional<std::string>(PQgetvalue(result.get(), row, column)));
  }
  return rows;
}

// In a forked child: becomes the program, with its output appended to the log.
[[noreturn]] void execWithLog(const std::vector<std::string>& arguments, const fs::path& log) {
  FILE* output = freopen(log.c_str(), "a", stdout);
  (void)output;
  // Both streams share one open file, so errors land in the log text that the parent puts into its
  // exceptions.
  dup2(STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // execv does not search PATH, so the first argument must be a path; it returns only on failure.
  execv(argv[0], argv.data());
  // _exit skips the exit handlers and stdio buffers that the child inherited from the test
  // program.
  _exit(127);
}

void runToEnd(const std::vector<std::string>& arguments, const fs::path& log) {
  pid_t child = fork();
  if (child == 0) {
    execWithLog(arguments, log);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first; death by a
  // signal counts as failure too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream input(log);
    std::stringstream text;
    text << input.rdbuf();
    throw std::runtime_error("quorvel-backend --migrate-only failed: " + text.str());
  }
}

GatewayEnd stopProcess(int process, std::chrono::seconds grace) {
  kill(process, SIGTERM);
  GatewayEnd end;
  const auto deadline = std::chrono::steady_clock::now() + grace;
  // With WNOHANG, waitpid gives 0 while the child still runs; the call that reaps it also fills in
  // the status.
  while (waitpid(process, &end.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      std::cerr << "quorvel-backend did not stop within its grace period after SIGTERM; killed\n";
      kill(process, SIGKILL);
      // SIGKILL cannot be caught; this wait reaps the child, so no zombie remains.
      waitpid(process, &end.status, 0);
      end.killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return end;
}

// Forks the gateway with its output in `log`, and waits until it listens: its process and port.
std::pair<int, unsigned short> startGateway(const std::vector<std::string>& arguments, const fs::path& log,
                                            const std::optional<DescriptorLimit>& descriptorLimit) {
  pid_t parent = getpid();
  pid_t process = fork();
  if (process == 0) {
    // The setting survives execv. It is tied to the thread that forked, so the gateway is also
    // signalled when that thread ends before the test program does.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Had the parent died before prctl took effect, no signal would ever come; a changed parent
    // pid reveals that.
    if (getppid() != parent) _exit(1);
    // Set in the child, the limit leaves the test program's own untouched and carries over execv
    // to the gateway.
    if (descriptorLimit) {
      rlimit limit{descriptorLimit->soft, descriptorLimit->hard};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(1);
    }
    execWithLog(arguments, log);
  }

  const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+))");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    // The child may not have created the log yet; the text is then empty, nothing matches and the
    // loop tries again.
    std::ifstream input(log);
    std::stringstream text;
    text << input.rdbuf();
    std::smatch match;
    std::string contents = text.str();
    if (std::regex_search(contents, match, listening))
      return {process, static_cast<unsigned short>(std::stoi(match[1]))};
    int status = 0;
    // Notices a gateway that died early, so the test need not sit out the 60 s.
    if (waitpid(process, &status, WNOHANG) == process)
      throw std::runtime_error("quorvel-backend stopped while starting: " + contents);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(process, SIGKILL);
  waitpid(process, nullptr, 0);
  throw std::runtime_error("quorvel-backend did not start within 60 s");
}

}  // namespace

Backend::Backend(std::vector<std::string> extraArguments, const std::string& setupSql,
                 std::optional<DescriptorLimit> descriptorLimit) {
  static int counter = 0;
  maintenanceUrl = localPostgresUrl();
  // The third backend made by process 4711 gets quorvel_test_4711_3. Pids are reused, so a
  // leftover of that name is dropped first.
  databaseName = "quorvel_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  execute(maintenanceUrl, "drop database if exists " + databaseName + " with (force)", {});
  execute(maintenanceUrl, "create database " + databaseName, {});
  ownerUrl = withDatabase(maintenanceUrl, databaseName);
  databaseUrl = withDatabase(localPostgresUrl("gateway-url"), databaseName);

  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char folderTemplate[] = "/tmp/quorvel-backend-test-XXXXXX";
  if (!mkdtemp(folderTemplate)) throw std::runtime_error("Could not make a data folder");
  folder = folderTemplate;
  fs::path log = folder / "gateway.log";

  // The owner migrates; the gateway serves through its own login, as scripts/run does.
  std::vector<std::string> arguments{QUORVEL_BACKEND_PROGRAM, "--database", databaseUrl,    "--listen",
                                     "127.0.0.1:0",           "--data",     folder.string()};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<std::string> migrate = arguments;
  // Index 2 is the value after "--database"; keep it in step with the order of the list above.
  migrate[2] = ownerUrl;
  migrate.push_back("--migrate-only");
  runToEnd(migrate, log);
  if (!setupSql.empty()) execute(ownerUrl, setupSql, {});

  gatewayArguments = arguments;
  gatewayDescriptorLimit = descriptorLimit;
  std::tie(gatewayProcess, gatewayPort) = startGateway(arguments, log, descriptorLimit);
}

// Each added gateway needs its own log, the first being gateway-2.log: in a shared one
// startGateway would match an earlier "listening" line and return the wrong port.
unsigned short Backend::addGateway() {
  fs::path log = folder / ("gateway-" + std::to_string(otherGateways.size() + 2) + ".log");
  auto [process, port] = startGateway(gatewayArguments, log, gatewayDescriptorLimit);
  otherGateways.push_back(process);
  return port;
}

Backend::~Backend() {
  // The shutdown suite checks that a terminated gateway ends by itself; here a
  // gateway that outlives its grace period must not hold up the whole run.
  if (gatewayProcess > 0) stopGateway(std::chrono::seconds(20));
  for (int process : otherGateways) stopProcess(process, std::chrono::seconds(20));
  // An exception leaving a destructor would terminate the test program.
  try {
    execute(maintenanceUrl, "drop database if exists " + databaseName + " with (force)", {});
  } catch (const std::exception&) {
    // The cluster may already be gone at the end of a run; the name is unique anyway.
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// A gateway that SIGTERM ends directly, without a handler, fails WIFEXITED and so is not clean.
bool GatewayEnd::clean() const { return !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

GatewayEnd Backend::stopGateway(std::chrono::seconds grace) {
  GatewayEnd end = stopProcess(gatewayProcess, grace);
  // Tells the destructor that nothing is left to stop; kill with pid -1 would signal every process
  // this user may signal.
  gatewayProcess = -1;
  return end;
}

void Backend::stopDatabase() {
  if (std::system(QUORVEL_LOCAL_POSTGRES " stop") != 0) throw std::runtime_error("Could not stop the local cluster");
}

// Asking for the URL starts the cluster when none runs, so the URL itself is not needed.
void Backend::startDatabase() { localPostgresUrl(); }

// The local static is built by the first call and destroyed at normal program exit; what one test
// leaves in it, the next one sees.
Backend& Backend::shared() {
  // Suites sign in far more often than the per-caller limit allows.
  static Backend backend({"--auth-requests-per-minute", "100000"});
  return backend;
}

Rows Backend::sql(const std::string& statement, const std::vector<std::optional<std::string>>& parameters) const {
  return execute(ownerUrl, statement, parameters);
}

// Directory order is unspecified, so every file is read and the greatest name wins; this relies on
// outbox names that sort in the order of sending.
std::string Backend::latestMailTo(const std::string& address) const {
  std::string latest;
  fs::path latestFile;
  for (const auto& entry : fs::directory_iterator(folder / "outbox")) {
    std::ifstream input(entry.path());
    std::stringstream text;
    text << input.rdbuf();
    if (text.str().rfind("To: " + address + "\n", 0) == 0 && entry.path().filename() > latestFile.filename()) {
      latestFile = entry.path();
      latest = text.str();
    }
  }
  if (latest.empty()) throw std::runtime_error("No mail to " + address + " in the outbox");
  return latest;
}

std::string Backend::latestCodeFor(const std::string& address) const {
  std::smatch match;
  // The match holds iterators into this string, so it must be a named variable that outlives the
  // search.
  std::string mail = latestMailTo(address);
  static const std::regex code(R"(code is (\d{6}))");
  if (!std::regex_search(mail, match, code)) throw std::runtime_error("No code in the mail to " + address);
  return match[1];
}

// Goes through the public sign-in: the first request sends a code, which is read back from the
// outbox and exchanged for tokens. The mail must be on disk once the first reply arrives.
Session Backend::signIn(const std::string& email) const {
  HttpClient http = client();
  auto sent =
      http.send("POST", "/auth/v1/otp", anonymous(), nlohmann::json{{"email", email}, {"create_user", true}}.dump());
  if (sent.status != 200) throw std::runtime_error("otp failed: " + sent.body);
  auto verified =
      http.send("POST", "/auth/v1/verify", anonymous(),
                nlohmann::json{{"type", "email"}, {"email", email}, {"token", latestCodeFor(email)}}.dump());
  if (verified.status != 200) throw std::runtime_error("verify failed: " + verified.body);
  auto session = verified.json();
  // A missing field reads as JSON null, whose conversion to a string throws.
  return {session["user"]["id"], email, session["access_token"], session["refresh_token"]};
}

std::string Backend::signToken(const nlohmann::json& claims) const {
  std::ifstream input(folder / "jwt_secret");
  std::string secret;
  // getline leaves out the line end, which would otherwise become part of the key and change each
  // signature.
  std::getline(input, secret);
  return JwtCodec(secret).sign(claims);
}

const std::string& Backend::publishableKey() {
  static const std::string key = QUORVEL_PUBLISHABLE_KEY;
  return key;
}

// With nobody signed in, the publishable key also serves as the bearer token; as() replaces only
// that one.
Headers Backend::anonymous() {
  return {{"apikey", publishableKey()},
          {"Authorization", "Bearer " + publishableKey()},
          {"Content-Type", "application/json"}};
}

Headers Backend::as(const Session& session) {
  return {{"apikey", publishableKey()},
          {"Authorization", "Bearer " + session.accessToken},
          {"Content-Type", "application/json"}};
}

}  // namespace quorvel::server::testing
