// The native end of the Windows bridge for one page, as the backend plays it: it takes the JSON
// text of each web message that the top-level document on the application origin posts (the
// web view's WebMessageReceived carries no other frame's messages, and the backend drops other
// origins) and posts each answer to the top-level document as JSON text,
// {"id":<id>,"ok":true,"value":<v>} or {"id":<id>,"ok":false,"error":<e>}.
import { randomBytes } from 'node:crypto'
import { execFileSync } from 'node:child_process'
import { installWebViewStandIn } from './webview2_standin.mjs'

const CHANNEL = 'webview2 web message: '
const DELIVER = '__webview2PostWebMessageAsJson'

export function replyText(id, ok, value) {
  return `{"id":${id},"ok":${ok},"${ok ? 'value' : 'error'}":${JSON.stringify(value)}}`
}

export class WebView2Host {
  // `printScript` is the path of the tool that prints the bridge script for an origin, a secret
  // and the page's language; `answer`, when given, answers each call at once as the native
  // router would: (call) => ({ ok, value }).
  constructor(page, { printScript, origin, answer, language = 'zh-CN' }) {
    this.page = page
    this.origin = origin
    this.secret = randomBytes(32).toString('hex')
    this.script = execFileSync(printScript, [origin, this.secret, language], { encoding: 'utf8' })
    this.answer = answer
    this.messages = []
    this.waiting = []
  }

  async attach() {
    this.page.on('console', (entry) => {
      const line = entry.type() === 'debug' ? entry.text() : ''
      if (!line.startsWith(CHANNEL)) return
      const split = line.indexOf('\n')
      const [place, url] = line.slice(CHANNEL.length, split).split(' ')
      this.#receive(place, url, line.slice(split + 1))
    })
    const standIn = `(${installWebViewStandIn})(${JSON.stringify({ channel: CHANNEL, deliver: DELIVER })});\n`
    await this.page.addInitScript({ content: standIn + this.script })
  }

  #receive(place, url, text) {
    if (place !== 'top' || new URL(url).origin !== this.origin) return
    const message = JSON.parse(text)
    this.messages.push({ text, message })
    this.waiting.shift()?.()
    if (this.answer) void this.#answerLikeNative(message)
  }

  // The next message not yet taken, in the order the page posted them.
  async nextMessage() {
    if (this.messages.length === 0) await new Promise((resolve) => this.waiting.push(resolve))
    return this.messages.shift()
  }

  // PostWebMessageAsJson: resolves once the page's message event has run.
  post(text) {
    return this.page.mainFrame().evaluate(([name, json]) => window[name](json), [DELIVER, text])
  }

  reply(id, ok, value) {
    return this.post(replyText(id, ok, value))
  }

  async #answerLikeNative(message) {
    if (message === null || typeof message !== 'object' || !Number.isInteger(message.id)) return
    if (message.secret !== this.secret) {
      await this.reply(message.id, false, 'Command bridge refused a call from outside the application')
      return
    }
    const { ok, value } = this.answer({ command: message.command, args: message.args })
    await this.reply(message.id, ok, value)
  }
}
