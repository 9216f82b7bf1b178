/*
 * Answers Java calls from script code on the page, by passing each one as JSON text to a
 * JavaScript function and reading JSON back. On construction the bridge asks the page for its
 * method list and registers one handler per usable entry in an inner registry. A call then goes
 * through that registry, which runs the handler; the handler writes the request, waits for the
 * answer and turns it into a value of the signature's result type. A handler can return only a
 * value, so a script exception travels beside it in a shared member, which is read and emptied
 * before the call returns.
 */
#include "engine/java/web/ScriptJavaBridge.h"

#include "engine/java/DesktopJavaRegistry.h"
#include "engine/java/JavaSignature.h"

#include <cstdio>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <optional>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {

namespace {

// clang-format off
EM_JS(char*, askHost, (const char* request), {
    var answer = null;
    try {
        var host = Module['host'];
        // With no host on the page the answer is null, which the constructor reads as an empty
        // offer. A host that returns undefined is also sent on as null, since JSON has no text for
        // undefined.
        answer = host ? host.answer(JSON.parse(UTF8ToString(request))) : null;
    } catch (e) {
        // The exception is caught on this side and turned into an ordinary answer, {failed: text},
        // which the handler in add recognises.
        console.error('hanatama: the host failed on ' + UTF8ToString(request) + ': ' + e);
        answer = {'failed': String(e)};
    }
    var text = JSON.stringify(answer === undefined ? null : answer);
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

/// The script's id of an object it handed out.
struct ScriptObject {
    std::string id;
};

// Sends one request and parses the reply, all before returning. The reply sits in a buffer that
// askHost took from malloc, so this function owns it and must free it once. Parse copies the
// strings it needs into the document, so the buffer can go before the document is read.
rapidjson::Document ask(const std::string& request) {
    char* text = askHost(request.c_str());
    rapidjson::Document answer;
    answer.Parse(text);
    std::free(text);
    return answer;
}

// Builds one JSON object: the constructor opens it, the caller writes keys each followed by its
// value, and finish closes it. Call finish once and last, as nothing may be written after the
// closing brace.
class Request {
public:
    Request() { writer_.StartObject(); }
    rapidjson::Writer<rapidjson::StringBuffer>& writer() { return writer_; }
    std::string finish() {
        writer_.EndObject();
        return buffer_.GetString();
    }

private:
    // Declared before the writer, which is bound to it on construction, so that it exists first
    // and is destroyed last.
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_{buffer_};
};

// Writes a value by its C++ type: true as true, int32 7 as 7, a null as null, and an object as
// {"object": id} with the id the script gave it.
void writeValue(rapidjson::Writer<rapidjson::StringBuffer>& w, const DesktopJavaRegistry& registry,
                const JavaValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.Null();
            } else if constexpr (std::is_same_v<T, bool>) {
                w.Bool(v);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                w.Int(v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                w.Int64(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // The length is passed along, so a string with a NUL inside is written whole.
                w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
            } else {
                // The cast from void holds because readResult is the one place that makes objects
                // in this registry, and it stores a ScriptObject each time. Code that gives an
                // object another kind of state would break it.
                auto state = std::static_pointer_cast<ScriptObject>(registry.stateOf(v));
                if (state) {
                    w.StartObject();
                    w.Key("object");
                    w.String(state->id.c_str());
                    w.EndObject();
                } else {
                    w.Null();
                }
            }
        },
        value);
}

/// The script's answer as the signature's result type; a value of another type is passed on as it is,
/// for the registry to refuse.
JavaValue readResult(const rapidjson::Value& answer, JavaType type, const std::string& className,
                     const DesktopJavaRegistry& registry) {
    // The JSON kind must match exactly: for an Int, 7 gives int32 7, while 7.5 or "7" gives the
    // empty value. For a String or Object the empty value is the same as a Java null. A void
    // method's answer is ignored.
    switch (type) {
    case JavaType::Void:
        return {};
    case JavaType::Boolean:
        return answer.IsBool() ? JavaValue{answer.GetBool()} : JavaValue{};
    case JavaType::Int:
        return answer.IsInt() ? JavaValue{std::int32_t{answer.GetInt()}} : JavaValue{};
    case JavaType::Long:
        return answer.IsInt64() ? JavaValue{std::int64_t{answer.GetInt64()}} : JavaValue{};
    case JavaType::String:
        return answer.IsString() ? JavaValue{std::string(answer.GetString(), answer.GetStringLength())}
                                 : JavaValue{};
    case JavaType::Object:
        if (answer.IsObject() && answer.HasMember("object") && answer["object"].IsString()) {
            return registry.makeObject(
                className, std::make_shared<ScriptObject>(ScriptObject{answer["object"].GetString()}));
        }
        return {};
    }
    return {};
}

class ScriptJavaBridge final : public JavaBridge {
public:
    // The list is asked for once, here, so methods the page adds later are not picked up.
    ScriptJavaBridge() {
        Request list;
        list.writer().Key("list");
        list.writer().Bool(true);
        rapidjson::Document methods = ask(list.finish());
        // Covers a null answer from a page without a host as well as the {failed: ...} object of a
        // host that threw. The bridge stays usable, with an empty registry.
        if (!methods.IsArray()) {
            std::fprintf(stderr,
                         "hanatama: the page's host lists no methods; every call takes its default\n");
            return;
        }
        for (const rapidjson::Value& m : methods.GetArray()) {
            // An entry lacking one of the three names is skipped without a message, and the rest
            // of the list still counts. A method is static unless its entry says instance: true.
            if (!m.IsObject() || !m.HasMember("class") || !m.HasMember("method") ||
                !m.HasMember("signature")) {
                continue;
            }
            add(JavaMethod{m["class"].GetString(), m["method"].GetString(), m["signature"].GetString()},
                m.HasMember("instance") && m["instance"].IsTrue());
        }
    }

    JavaResult callStatic(const JavaMethod& method, const std::vector<JavaValue>& arguments) override {
        return checked(registry_.callStatic(method, arguments));
    }
    JavaResult callInstance(const JavaObject& target, const JavaMethod& method,
                            const std::vector<JavaValue>& arguments) override {
        return checked(registry_.callInstance(target, method, arguments));
    }

private:
    /// A call the script threw on failed, as one on a VM that threw does.
    JavaResult checked(JavaResult result) {
        // Replaces whatever the registry made of the handler's empty value. Without this, a void
        // method whose script threw would look like a success. The reset matters as much: a
        // failure left behind would be reported again by the next call.
        if (hostFailure_) {
            result = JavaResult::failed(*hostFailure_);
            hostFailure_.reset();
        }
        return result;
    }

    void add(const JavaMethod& method, bool instance) {
        std::optional<JavaSignature> signature = JavaSignature::parse(method.signature);
        if (!signature) {
            std::fprintf(stderr,
                         "hanatama: the page's host names %s.%s with the signature %s, which a bridge "
                         "cannot carry\n",
                         method.className.c_str(), method.name.c_str(), method.signature.c_str());
            return;
        }
        // The handler keeps its own copy of the method, since the reference passed to add ends
        // with the loop step. It also keeps this, so the bridge must stay at one address for as
        // long as its registry holds handlers.
        auto call = [this, method, result = signature->result](const JavaObject* self,
                                                               const std::vector<JavaValue>& arguments) {
            Request request;
            auto& w = request.writer();
            w.Key("class");
            w.String(method.className.c_str());
            w.Key("method");
            w.String(method.name.c_str());
            w.Key("signature");
            w.String(method.signature.c_str());
            // Only instance calls carry an "object" key beside the arguments; for static ones self
            // is null.
            if (self) {
                w.Key("object");
                writeValue(w, registry_, *self);
            }
            w.Key("arguments");
            w.StartArray();
            for (const JavaValue& argument : arguments) {
                writeValue(w, registry_, argument);
            }
            w.EndArray();
            rapidjson::Document answer = ask(request.finish());
            // An object with a string under "failed" counts as a throw even when the host returned
            // it itself. The empty value returned here is a placeholder that checked discards.
            if (answer.IsObject() && answer.HasMember("failed") && answer["failed"].IsString()) {
                hostFailure_ = method.className + "." + method.name + ": the page's host threw " +
                               answer["failed"].GetString();
                return JavaValue{};
            }
            return readResult(answer, result, method.className, registry_);
        };
        if (instance) {
            registry_.addInstance(method,
                                  [call](const JavaObject& self, const std::vector<JavaValue>& arguments) {
                                      return call(&self, arguments);
                                  });
        } else {
            registry_.addStatic(
                method, [call](const std::vector<JavaValue>& arguments) { return call(nullptr, arguments); });
        }
    }

    DesktopJavaRegistry registry_;
    // Set by a handler and taken by checked within the same call, so it is empty between calls.
    std::optional<std::string> hostFailure_;
};

} // namespace

// Construction already queries the page, so Module.host has to be in place before this is called.
std::unique_ptr<JavaBridge> makeScriptJavaBridge() {
    return std::make_unique<ScriptJavaBridge>();
}

} // namespace engine
