// A stand-in of WebView2's window.chrome.webview, following Microsoft's reference. It runs in
// every frame before any page script, as the runtime gives every document the object.
// - postMessage(message): "the object parameter is converted to a JSON string and posted
//   asynchronously to the host process" (WebMessageReceived); the host sees that JSON text. The
//   conversion is the engine's own, taken before any page script could replace JSON.stringify;
//   as any JSON conversion it calls toJSON methods. A message with no JSON form throws.
// - the host's PostWebMessageAsJson(text) "runs the message event of the window.chrome.webview of
//   the top-level document"; "the message is sent asynchronously"; the event is a MessageEvent
//   whose data is the text "parsed as a JSON string into a JavaScript object" and whose source
//   is the window.chrome.webview object.
// The way to the host is the browser's console, as no page script can reach into it: each
// message is one debug line, `channel`, "top" or "frame", the document's address, a line break
// and the JSON text. `deliver` names the function through which the host posts, which resolves
// once the event has run.
export function installWebViewStandIn({ channel, deliver }) {
  const toJson = JSON.stringify
  const parseJson = JSON.parse
  const toHost = console.debug.bind(console)
  const place = window === window.top ? 'top' : 'frame'

  const events = new EventTarget()
  const webview = {
    postMessage(message) {
      const text = toJson(message)
      if (typeof text !== 'string') throw new TypeError('postMessage: the message has no JSON form')
      toHost(`${channel}${place} ${location.href}\n${text}`)
    },
    addEventListener(type, listener, options) {
      events.addEventListener(type, listener, options)
    },
    removeEventListener(type, listener, options) {
      events.removeEventListener(type, listener, options)
    },
  }
  if (!window.chrome) window.chrome = {}
  window.chrome.webview = webview

  if (place !== 'top') return
  Object.defineProperty(window, deliver, {
    value: (text) =>
      new Promise((resolve) => {
        setTimeout(() => {
          const event = new MessageEvent('message', { data: parseJson(text) })
          Object.defineProperty(event, 'source', { value: webview })
          events.dispatchEvent(event)
          resolve()
        }, 0)
      }),
  })
}
