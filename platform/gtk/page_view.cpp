/*
 * Builds one WebKit view inside its own web context, answers requests for the custom scheme from
 * the serve hook, and carries messages both ways between the page's script and the native side.
 * Calls from the page enter through on_invoke, go to the invoke hook and are answered through a
 * PendingReply. Events leave through deliver, which queues them until on_ready marks the page
 * ready; a new load clears that mark and queueing resumes. The signal handlers get the PageView as
 * a raw pointer, so the object must stay alive as long as they can fire.
 */
#include "platform/gtk/page_view.h"

#include "platform/gtk/page_bridge_script.h"
#include "platform/gtk/website_data.h"

#include <cstring>

namespace morvessa::platform::gtk {
namespace {

// Statuses other than 200 and 404 share the last phrase; on_scheme_request still sends the number
// itself unchanged.
const char* reason_phrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Internal Server Error";
    }
}

// Finds the feature by comparing identifiers across WebKit's whole list. An identifier this WebKit
// does not have matches nothing, and the settings then stay as they were.
void turn_off_feature(WebKitSettings* settings, const char* identifier) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        if (std::strcmp(webkit_feature_get_identifier(feature), identifier) == 0)
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
    webkit_feature_list_unref(features);
}

// Settles one `invoke` on the main thread, possibly after the handler returned.
struct PendingReply {
    // Both members are references taken in on_invoke; they keep the reply channel and the script
    // context alive until settle gives them up.
    WebKitScriptMessageReply* reply;
    JSCContext* context;

    // Sends either the value or the error text, then drops both references, so the struct is spent
    // afterwards.
    void settle(const Result<nlohmann::json>& result) {
        if (result.ok()) {
            // The replace handler puts a substitution character where a string holds invalid
            // UTF-8; the default handler would throw here instead. The -1 keeps the text compact.
            std::string text =
                result->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            JSCValue* value = jsc_value_new_from_json(context, text.c_str());
            webkit_script_message_reply_return_value(reply, value);
            g_object_unref(value);
        } else {
            webkit_script_message_reply_return_error_message(reply, result.error().c_str());
        }
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    }
};

// Turns the message's "args" text into JSON. Each way it can go wrong ends in an error Result, not
// an exception, and the property values are released on every path.
Result<nlohmann::json> read_arguments(JSCValue* message) {
    JSCValue* bytes = jsc_value_object_get_property(message, "bytes");
    // A missing property reads as undefined, which converts to false, so a message without "bytes"
    // goes on to the text branch.
    bool binary = jsc_value_to_boolean(bytes);
    g_object_unref(bytes);
    if (binary)
        return fail("аргументы переданы байтами, а не объектом JSON");
    JSCValue* args = jsc_value_object_get_property(message, "args");
    // The type is checked first because jsc_value_to_string converts other values too: undefined
    // would become the text "undefined".
    char* text = jsc_value_is_string(args) ? jsc_value_to_string(args) : nullptr;
    g_object_unref(args);
    if (text == nullptr)
        return fail("аргументы не являются объектом JSON");
    // The last argument turns exceptions off, so malformed text such as "{a" gives a discarded
    // value, tested below.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    g_free(text);
    if (parsed.is_discarded())
        return fail("аргументы не являются объектом JSON");
    return parsed;
}

} // namespace

// The order matters: the scheme goes onto the context, and the script and message handlers onto
// the content manager, before the view is built from them. The first document therefore already
// finds its scheme, its bridge and its channels.
PageView::PageView(const Options& options, Hooks hooks)
    : hooks_(std::move(hooks)), origin_(options.scheme) {
    // The context takes its own reference to the data manager, so the one received here is dropped
    // right after.
    WebKitWebsiteDataManager* data = private_website_data();
    context_ = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // One page that never navigates away: no back-forward cache, small memory caches.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_register_uri_scheme(context_, options.scheme.c_str(), on_scheme_request,
                                           this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, options.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, options.scheme.c_str());

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // A null-terminated allow list. With the top-frame setting it keeps the script, and the token
    // inside it, out of subframes and documents of other origins.
    const char* page_only[] = {origin_.pattern().c_str(), nullptr};
    WebKitUserScript* script = webkit_user_script_new(
        page_bridge_script(origin_.token()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, page_only, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // Signals are connected before the names are registered below, so a message cannot arrive with
    // no handler attached. The part after "::" must equal the registered name.
    g_signal_connect(content, "script-message-with-reply-received::morvessa_invoke",
                     G_CALLBACK(on_invoke), this);
    g_signal_connect(content, "script-message-received::morvessa_ready", G_CALLBACK(on_ready),
                     this);
    g_signal_connect(content, "script-message-received::morvessa_window",
                     G_CALLBACK(on_window_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        content, "morvessa_invoke", nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "morvessa_ready");
    webkit_user_content_manager_register_script_message_handler(content, "morvessa_window");

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    webkit_settings_set_enable_media_stream(settings, TRUE);
    // The page runs while the window is hidden (notifications, background refresh).
    turn_off_feature(settings, "HiddenPageDOMTimerThrottling");
    if (!options.hardware_acceleration)
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    // The context, the content manager and the automation flag can only be given while the view is
    // constructed, hence g_object_new with properties.
    view_ = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager", content, "settings",
        settings, "is-controlled-by-automation", options.automation, nullptr));
    // The view holds its own references to both objects by now.
    g_object_unref(content);
    g_object_unref(settings);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
    // Attached before anyone can call load, so the first navigation is already subject to the
    // policy.
    origin_.guard(view_);
}

void PageView::load(const std::string& url) {
    webkit_web_view_load_uri(view_, url.c_str());
}

// Events that come before the page is ready are kept in arrival order, and on_ready sends them in
// that order.
void PageView::deliver(const std::string& event, const std::string& payload) {
    if (!page_ready_) {
        held_events_.emplace_back(event, payload);
        return;
    }
    send(event, payload);
}

// The two strings travel as named arguments of the function, not as part of its source, so quotes
// or line breaks in them cannot change the script. The payload must be JSON text, since the page
// parses it.
void PageView::send(const std::string& event, const std::string& payload) {
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&args, "{sv}", "event", g_variant_new_string(event.c_str()));
    g_variant_builder_add(&args, "{sv}", "payload", g_variant_new_string(payload.c_str()));
    webkit_web_view_call_async_javascript_function(
        view_, "window.__MORVESSA_DELIVER__(event, JSON.parse(payload))", -1,
        g_variant_builder_end(&args), nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Connects the driver's session to the view that already exists instead of opening another one.
// Options::automation has to be on for this, because that flag is fixed when the view is built.
void PageView::allow_automation(const std::string& name, std::function<void()> on_close) {
    on_automation_close_ = std::move(on_close);
    webkit_web_context_set_automation_allowed(context_, TRUE);
    // The name is stored on the context because the callback below captures nothing and receives
    // only the context and the page pointer. The context frees the copy.
    g_object_set_data_full(G_OBJECT(context_), "morvessa-name", g_strdup(name.c_str()), g_free);
    g_signal_connect(
        context_, "automation-started",
        G_CALLBACK(+[](WebKitWebContext* context, WebKitAutomationSession* session, gpointer self) {
            WebKitApplicationInfo* info = webkit_application_info_new();
            webkit_application_info_set_name(info, static_cast<const char*>(g_object_get_data(
                                                       G_OBJECT(context), "morvessa-name")));
            webkit_automation_session_set_application_info(session, info);
            webkit_application_info_unref(info);
            // Whenever the session asks for a web view it gets this same one.
            g_signal_connect(session, "create-web-view",
                             G_CALLBACK(+[](WebKitAutomationSession*, gpointer page) {
                                 return static_cast<PageView*>(page)->view_;
                             }),
                             self);
        }),
        this);
    // The callback is looked up when the signal fires, so an empty on_close is simply skipped.
    g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                         auto* page = static_cast<PageView*>(self);
                         if (page->on_automation_close_)
                             page->on_automation_close_();
                     }),
                     this);
}

void PageView::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
    auto* page = static_cast<PageView*>(self);
    SchemeResponse answer = page->hooks_.serve(webkit_uri_scheme_request_get_path(request));
    // The body moves to the heap and the GBytes points into it without copying. The free function
    // deletes the string when the last reference goes, which may be after this handler has
    // returned.
    auto* body = new std::string(std::move(answer.body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer b) { delete static_cast<std::string*>(b); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status),
                                          reason_phrase(answer.status));
    webkit_uri_scheme_response_set_content_type(response, answer.mime.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Makes WebKit check back before it reuses a stored copy of an answer.
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    // The response takes ownership of the headers, which is why they are not released below with
    // the other objects.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Returning TRUE tells WebKit that the reply is taken care of, now or later; this holds for
// refused messages as well.
gboolean PageView::on_invoke(WebKitUserContentManager*, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self) {
    auto* page = static_cast<PageView*>(self);
    // The extra references let the invoke hook answer after this handler has returned.
    auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                     JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
    // Must be called exactly once for each message: it deletes the pending reply that all copies
    // of the lambda share by pointer. Without a call the page's promise stays open.
    auto settle = [pending](Result<nlohmann::json> result) {
        pending->settle(result);
        delete pending;
    };
    // Checked before the name or the arguments are read, so a refused message never reaches the
    // hook.
    if (!page->origin_.may_invoke(page->view_, message)) {
        settle(fail("команды принимаются только от страницы приложения"));
        return TRUE;
    }
    JSCValue* name_value = jsc_value_object_get_property(message, "name");
    char* name = jsc_value_to_string(name_value);
    std::string command = name ? name : "";
    g_free(name);
    g_object_unref(name_value);
    // A failed read is not answered here; the hook receives the error Result and settles the call
    // itself.
    Result<nlohmann::json> args = read_arguments(message);
    page->hooks_.invoke(command, std::move(args), settle);
    return TRUE;
}

// Marks the page ready and sends what was held, but only while the view shows a document of the
// page.
void PageView::on_ready(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self) {
    auto* page = static_cast<PageView*>(self);
    if (!page->origin_.holds(webkit_web_view_get_uri(page->view_)))
        return;
    page->page_ready_ = true;
    // The queue is emptied into a local before sending, so the loop does not depend on the member.
    // The clear gives the moved-from vector a definite state.
    auto held = std::move(page->held_events_);
    page->held_events_.clear();
    for (const auto& [event, payload] : held)
        page->send(event, payload);
}

// The hook is optional, so it is tested before the call. The text belongs to this function and is
// valid only during the call.
void PageView::on_window_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                 gpointer self) {
    auto* page = static_cast<PageView*>(self);
    if (!page->origin_.holds(webkit_web_view_get_uri(page->view_)))
        return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    char* text = jsc_value_to_string(value);
    if (text != nullptr && page->hooks_.window_message)
        page->hooks_.window_message(text);
    g_free(text);
}

void PageView::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // A new document has no listeners yet; hold events until its bridge is ready again.
    if (event == WEBKIT_LOAD_STARTED)
        static_cast<PageView*>(self)->page_ready_ = false;
}

} // namespace morvessa::platform::gtk
