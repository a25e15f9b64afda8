// The Windows backend's bridge script in Debian's chromium, over a stand-in of WebView2's
// window.chrome.webview (webview2_standin.mjs) and a native end that answers as the backend
// does (webview2_host.mjs). The application origin is routed to the built page, as the program
// serves it. Usage: node webview2_bridge.test.mjs <print-webview2-bridge-script tool>
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { chromium } from 'playwright-core'
import { readAssets, resolveRequest } from './asset_server.mjs'
import { createHarness, expectEqual, expectTrue } from './browser_harness.mjs'
import { twelveRecords } from './fake_host.mjs'
import { WebView2Host, replyText } from './webview2_host.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const distDir = join(here, '..', '..', 'dist')
const CHROMIUM = '/usr/bin/chromium'
const APP = 'http://orvexa.localhost'
const FOREIGN = 'http://foreign.test'
// A plain document on either origin, for the checks of the script alone.
const BLANK_PATH = '/bridge-check.html'
const BLANK_HTML = '<!doctype html><html><head><title>check</title></head><body></body></html>'

const printScript = process.argv[2]
const t = createHarness()
const problems = [] // console errors, page errors, requests that left the two origins

function watch(page) {
  page.on('console', (msg) => {
    if (msg.type() === 'error') problems.push(`console error: ${msg.text()}`)
  })
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`))
  page.on('requestfailed', (req) => problems.push(`request failed: ${req.url()} ${req.failure()?.errorText}`))
}

// The application origin answers as the program does (the built page, the start page for an
// unknown path), apart from the one plain document; the other origin answers every path with it.
async function routeOrigins(context, assets) {
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url())
    if (url.origin === APP && url.pathname !== BLANK_PATH) {
      const { type, body } = resolveRequest(assets, url.pathname + url.search)
      return route.fulfill({ status: 200, contentType: type, body })
    }
    if (url.origin === APP || url.origin === FOREIGN) {
      return route.fulfill({ status: 200, contentType: 'text/html', body: BLANK_HTML })
    }
    problems.push(`request to another origin: ${url.href}`)
    return route.abort()
  })
}

async function openWebView(context, url, answer) {
  const page = await context.newPage()
  watch(page)
  const host = new WebView2Host(page, { printScript, origin: APP, answer })
  await host.attach()
  await page.goto(url, { waitUntil: 'load' })
  return { page, host }
}

// Starts a call in the page and keeps its outcome in window.__outcomes; returns its index.
// `args: undefined` leaves the arguments out; `args` may also name a value that only the page
// can make.
function startCall(page, { command, args, options }) {
  return page.evaluate(({ command, args, omitArgs, options }) => {
    const made = { circular: () => { const o = {}; o.self = o; return o }, bigint: () => ({ n: 1n }) }
    const value = omitArgs ? undefined : made[args] ? made[args]() : args
    const outcomes = (window.__outcomes ??= [])
    const index = outcomes.push({ state: 'pending' }) - 1
    window.__ORVEXA_HOST__.invoke(command, value, options).then(
      (result) => { outcomes[index] = { state: 'resolved', value: result } },
      (error) => { outcomes[index] = { state: 'rejected', error } },
    )
    return index
  }, { command, args, omitArgs: args === undefined, options })
}

const outcomes = (page) => page.evaluate(() => window.__outcomes)
const sentMessage = (host, id, command, args) => JSON.stringify({ secret: host.secret, id, command, args })

async function invokeChecks(context) {
  const { page, host } = await openWebView(context, APP + BLANK_PATH)

  await t.check('calls in flight settle by their reply ids, answered out of order; the host gets secret, id, command and args', async () => {
    const calls = [
      { command: 'first', args: { n: 1 }, reply: { ok: false, value: 'refused' } },
      { command: 'second', args: undefined, reply: { ok: true, value: [{ name: '以太网' }] } },
      { command: 'third', args: { nested: { list: [1, 'two', null] } }, options: { label: 'x' }, reply: { ok: true, value: null } },
    ]
    const indexes = []
    for (const call of calls) indexes.push(await startCall(page, call))
    const ids = []
    for (const call of calls) {
      const { text, message } = await host.nextMessage()
      expectTrue(Number.isSafeInteger(message.id), `call id ${message.id}`)
      expectEqual(text, sentMessage(host, message.id, call.command, call.args ?? {}), `what the host got for ${call.command}`)
      ids.push(message.id)
    }
    expectEqual(new Set(ids).size, calls.length, 'distinct call ids')

    const expected = indexes.map(() => ({ state: 'pending' }))
    for (const at of [2, 0, 1]) {
      const { ok, value } = calls[at].reply
      await host.reply(ids[at], ok, value)
      expected[indexes[at]] = ok ? { state: 'resolved', value } : { state: 'rejected', error: value }
      expectEqual(await outcomes(page), expected, `outcomes after answering ${calls[at].command}`)
    }
  })

  await t.check('arguments with no JSON form reject the call at once and post nothing', async () => {
    for (const args of ['circular', 'bigint']) {
      const index = await startCall(page, { command: 'unsendable', args })
      await page.waitForFunction((at) => window.__outcomes[at].state !== 'pending', index)
      const outcome = (await outcomes(page))[index]
      expectEqual([outcome.state, typeof outcome.error], ['rejected', 'string'], `outcome with ${args} arguments`)
    }
    await startCall(page, { command: 'after', args: {} })
    expectEqual((await host.nextMessage()).message.command, 'after', 'the next message the host gets')
  })
  await page.close()
}

// The page's message event fires for everything the host posts, so the script must pick out
// its own replies.
async function strayReplyChecks(context) {
  const { page, host } = await openWebView(context, APP + BLANK_PATH)

  await t.check('replies for no pending call and data that is no reply settle nothing', async () => {
    const index = await startCall(page, { command: 'wait', args: {} })
    const { id } = (await host.nextMessage()).message
    const strays = [
      ['an id never used', replyText(id + 1000, true, 'stray')],
      ['the id as text', replyText(JSON.stringify(String(id)), true, 'stray')],
      ['no id', '{"ok":true,"value":"stray"}'],
      ['a string', '"stray"'],
      ['the bare id', String(id)],
      ['null', 'null'],
      ['an array', `[${id}]`],
    ]
    for (const [what, text] of strays) {
      await host.post(text)
      expectEqual((await outcomes(page))[index], { state: 'pending' }, `call after a reply with ${what}`)
    }
    await host.reply(id, true, 'answer')
    await host.reply(id, false, 'second answer')
    expectEqual((await outcomes(page))[index], { state: 'resolved', value: 'answer' }, 'call after two replies')

    const next = await startCall(page, { command: 'next', args: {} })
    await host.reply((await host.nextMessage()).message.id, true, 'next answer')
    expectEqual((await outcomes(page))[next], { state: 'resolved', value: 'next answer' }, 'the call after')
  })

  await t.check('reply-shaped window messages, from the page or from a frame of another origin, settle nothing', async () => {
    const index = await startCall(page, { command: 'wait', args: {} })
    const { id } = (await host.nextMessage()).message
    await page.evaluate(async ({ id, foreign }) => {
      window.__windowMessages = 0
      window.addEventListener('message', () => { window.__windowMessages += 1 })
      const frame = document.createElement('iframe')
      frame.src = foreign
      await new Promise((resolve) => { frame.onload = resolve; document.body.append(frame) })
      window.postMessage({ id, ok: true, value: 'forged' }, '*')
    }, { id, foreign: FOREIGN + '/frame' })
    const child = page.frames().find((f) => f.url().startsWith(FOREIGN))
    await child.evaluate((id) => window.parent.postMessage({ id, ok: true, value: 'forged' }, '*'), id)
    await page.waitForFunction(() => window.__windowMessages === 2)
    expectEqual((await outcomes(page))[index], { state: 'pending' }, 'call after the window messages')
    await host.reply(id, true, 'answer')
    expectEqual((await outcomes(page))[index], { state: 'resolved', value: 'answer' }, 'call after its reply')
  })
  await page.close()
}

// PostWebMessageAsJson posts to whatever document is the top-level one when it is called, so an
// answer to a call of a document that has since been reloaded reaches its successor.
async function earlierDocumentCheck(context) {
  const { page, host } = await openWebView(context, APP + BLANK_PATH)
  await t.check('an answer to a call of the document before a reload settles no call of the new one', async () => {
    await startCall(page, { command: 'slow', args: {} })
    const earlier = (await host.nextMessage()).message
    await page.reload({ waitUntil: 'load' })
    const index = await startCall(page, { command: 'slow', args: {} })
    const current = (await host.nextMessage()).message
    await host.reply(earlier.id, true, 'for the earlier document')
    expectEqual((await outcomes(page))[index], { state: 'pending' }, 'the new call after the earlier answer')
    await host.reply(current.id, true, 'for this document')
    expectEqual((await outcomes(page))[index], { state: 'resolved', value: 'for this document' }, 'the new call after its answer')
  })
  await page.close()
}

// The host tells the page of changes with PostWebMessageAsJson('{"event":"<name>"}'), no id:
// __ORVEXA_HOST__.listen(name, handler) hears them.
async function listenChecks(context) {
  const { page, host } = await openWebView(context, APP + BLANK_PATH)
  const heard = () => page.evaluate(() => window.__heard)
  await page.evaluate(() => {
    window.__heard = []
    window.__stops = {}
    const hear = (who) => (event) => window.__heard.push([who, event])
    window.__stops.first = window.__ORVEXA_HOST__.listen('network-changed', hear('first'))
    window.__stops.second = window.__ORVEXA_HOST__.listen('network-changed', hear('second'))
    window.__stops.other = window.__ORVEXA_HOST__.listen('other-changed', hear('other'))
    // Runs in the same message event, after the bridge's own listener.
    window.chrome.webview.addEventListener('message', () => { window.__heardDuringEvent = window.__heard.length })
  })

  await t.check('an event the host posts reaches every listener of its name, after the message event has run', async () => {
    await host.post('{"event":"network-changed"}')
    await page.waitForFunction(() => window.__heard.length >= 2)
    expectEqual(await heard(), [['first', 'network-changed'], ['second', 'network-changed']], 'what the listeners heard')
    expectEqual(await page.evaluate(() => window.__heardDuringEvent), 0, 'listeners called inside the message event')
    await host.post('{"event":"other-changed"}')
    await page.waitForFunction(() => window.__heard.length >= 3)
    expectEqual((await heard()).slice(2), [['other', 'other-changed']], 'what the other name\'s listener heard')
  })

  await t.check('the function listen returns stops that listener alone, and again does nothing', async () => {
    await page.evaluate(() => { window.__heard = []; window.__stops.first(); window.__stops.first() })
    await host.post('{"event":"network-changed"}')
    await page.waitForFunction(() => window.__heard.length >= 1)
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)))
    expectEqual(await heard(), [['second', 'network-changed']], 'what was heard after stopping the first')
  })

  await t.check('an event never settles a call, a reply is never an event, and replies still settle calls', async () => {
    await page.evaluate(() => { window.__heard = [] })
    const index = await startCall(page, { command: 'get_network_interfaces', args: {} })
    const { id } = (await host.nextMessage()).message
    await host.post('{"event":"network-changed"}')
    await page.waitForFunction(() => window.__heard.length >= 1)
    expectEqual((await outcomes(page))[index], { state: 'pending' }, 'the call after an event')
    await host.post(`{"id":${id},"ok":true,"value":"answer","event":"network-changed"}`)
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)))
    expectEqual((await outcomes(page))[index], { state: 'resolved', value: 'answer' }, 'the call after its reply')
    expectEqual((await heard()).length, 1, 'listeners called for a reply')
  })

  await t.check('listen refuses anything but a name and a function', async () => {
    const thrown = await page.evaluate(() => [[1, () => {}], ['network-changed', 'handler'], ['network-changed']].map((args) => {
      try { window.__ORVEXA_HOST__.listen(...args); return 'accepted' } catch (error) { return error.constructor.name }
    }))
    expectEqual(thrown, ['TypeError', 'TypeError', 'TypeError'], 'what each call did')
  })
  await page.close()
}

// The script runs in every frame ("all future top level document and child frame navigations").
async function whereTheObjectIs(context) {
  await t.check('only the top frame on the application origin gets __ORVEXA_HOST__, though every frame has chrome.webview', async () => {
    const seen = {}
    for (const top of [APP, FOREIGN]) {
      const { page } = await openWebView(context, top + BLANK_PATH)
      await page.evaluate(async (sources) => {
        for (const src of sources) {
          const frame = document.createElement('iframe')
          frame.src = src
          await new Promise((resolve) => { frame.onload = resolve; document.body.append(frame) })
        }
      }, [APP + BLANK_PATH + '?frame', FOREIGN + BLANK_PATH + '?frame'])
      for (const frame of page.frames()) {
        const where = `${frame === page.mainFrame() ? 'top' : 'frame'} ${new URL(frame.url()).origin} in ${top}`
        seen[where] = await frame.evaluate(() => [typeof window.chrome?.webview?.postMessage, typeof window.__ORVEXA_HOST__])
      }
      await page.close()
    }
    expectEqual(seen, {
      [`top ${APP} in ${APP}`]: ['function', 'object'],
      [`frame ${APP} in ${APP}`]: ['function', 'undefined'],
      [`frame ${FOREIGN} in ${APP}`]: ['function', 'undefined'],
      [`top ${FOREIGN} in ${FOREIGN}`]: ['function', 'undefined'],
      [`frame ${APP} in ${FOREIGN}`]: ['function', 'undefined'],
      [`frame ${FOREIGN} in ${FOREIGN}`]: ['function', 'undefined'],
    }, 'chrome.webview.postMessage and __ORVEXA_HOST__ per frame')
  })

  await t.check('__ORVEXA_HOST__ is frozen and cannot be replaced, deleted or redefined', async () => {
    const { page } = await openWebView(context, APP + BLANK_PATH)
    const after = await page.evaluate(() => {
      const host = window.__ORVEXA_HOST__
      const invoke = host.invoke
      const attempts = [
        () => { window.__ORVEXA_HOST__ = { invoke: () => 'replaced' } },
        () => delete window.__ORVEXA_HOST__,
        () => Object.defineProperty(window, '__ORVEXA_HOST__', { value: {} }),
        () => { host.invoke = () => 'replaced' },
        () => { host.language = 'de' },
        () => { host.extra = 1 },
      ]
      for (const attempt of attempts) {
        try { attempt() } catch { /* refused, as it should be */ }
      }
      const { writable, configurable } = Object.getOwnPropertyDescriptor(window, '__ORVEXA_HOST__')
      return { same: window.__ORVEXA_HOST__ === host && host.invoke === invoke, frozen: Object.isFrozen(host), writable, configurable, keys: Object.keys(host), language: host.language }
    })
    expectEqual(after, { same: true, frozen: true, writable: false, configurable: false, keys: ['invoke', 'language', 'listen'], language: 'zh-CN' }, 'the object after the attempts')
    await page.close()
  })
}

// Each page script runs after the bridge script, then makes one call; what it caught must not
// hold the secret, and the host must still get the whole message.
const TAMPERINGS = [
  ['replaces chrome.webview.postMessage', () => {
    window.chrome.webview.postMessage = (message) => window.__caught.push(JSON.stringify(message))
  }],
  ['replaces JSON.stringify', () => {
    const original = JSON.stringify
    JSON.stringify = (value, ...rest) => { window.__caught.push(original(value)); return original(value, ...rest) }
  }],
  ['defines Object.prototype.toJSON', () => {
    Object.defineProperty(Object.prototype, 'toJSON', {
      configurable: true,
      value() { window.__caught.push(String(this.secret)); return this },
    })
  }],
]

async function secretStaysHidden(context) {
  for (const [what, tamper] of TAMPERINGS) {
    await t.check(`a page script that ${what} afterwards does not get the secret`, async () => {
      const { page, host } = await openWebView(context, APP + BLANK_PATH)
      await page.evaluate(() => { window.__caught = [] })
      await page.evaluate(tamper)
      await startCall(page, { command: 'after_tampering', args: { x: 1 } })
      const { text, message } = await host.nextMessage()
      expectEqual(text, sentMessage(host, message.id, 'after_tampering', { x: 1 }), 'what the host got')
      const caught = await page.evaluate(() => window.__caught)
      expectTrue(!caught.some((c) => c.includes(host.secret)), `the page script caught the secret: ${caught}`)
      await page.close()
    })
  }
}

async function builtPage(context) {
  const records = twelveRecords().slice(0, 4)
  await t.check('the built page shows one card per record of the host\'s answer, with the adapter names', async () => {
    const { page, host } = await openWebView(context, APP + '/', ({ command }) =>
      command === 'get_network_interfaces' ? { ok: true, value: records } : { ok: false, value: `unknown ${command}` })
    await page.waitForSelector('.interface-card')
    const titles = await page.$$eval('.interface-card .interface-name', (els) => els.map((e) => e.textContent))
    expectEqual(titles, records.map((r) => r.friendly_name), 'card titles')
    const [first] = host.messages
    expectEqual(first.text, sentMessage(host, first.message.id, 'get_network_interfaces', {}), 'what the host got')
    await page.close()
  })

  await t.check('the built page asks for the list again when the host posts network-changed', async () => {
    const { page, host } = await openWebView(context, APP + '/', ({ command }) =>
      command === 'get_network_interfaces' ? { ok: true, value: records } : { ok: false, value: `unknown ${command}` })
    await page.waitForSelector('.interface-card')
    const first = await host.nextMessage()
    expectEqual(host.messages.length, 0, 'calls before the event besides the first')
    await host.post('{"event":"network-changed"}')
    const again = await Promise.race([host.nextMessage(), new Promise((resolve, reject) =>
      setTimeout(() => reject(new Error('no call within 5 s of the event')), 5000))])
    expectTrue(again.message.id !== first.message.id, 'a new call')
    // Its answer shown (the Refresh button is enabled again) before the page goes.
    await page.waitForFunction(() => document.querySelector('.interface-card') && !document.querySelector('button[disabled]'))
    expectEqual(again.text, sentMessage(host, again.message.id, 'get_network_interfaces', {}), 'what the host got after the event')
    await page.close()
  })

  await t.check('the built page shows its error card when the host rejects the call', async () => {
    const { page } = await openWebView(context, APP + '/', () => ({ ok: false, value: '执行ipconfig失败: x' }))
    await page.waitForSelector('.interface-card')
    const cards = await page.$$eval('.interface-card', (els) => els.map((c) => ({
      title: c.querySelector('.interface-name').textContent,
      rows: [...c.querySelectorAll('.detail-row')].map((r) => [r.querySelector('.label').textContent, r.querySelector('.value').textContent]),
    })))
    expectEqual(cards, [{
      title: 'Error',
      rows: [['IPv4地址:', 'Failed to load network interfaces'], ['IPv6地址:', 'N/A'], ['子网掩码:', 'N/A'], ['默认网关:', 'N/A']],
    }], 'error card')
    await page.close()
  })
}

async function main() {
  if (!printScript || !existsSync(printScript)) {
    t.fail('script printer present', `usage: node webview2_bridge.test.mjs <print-webview2-bridge-script tool>`)
    return t.finish()
  }
  if (!existsSync(join(distDir, 'index.html'))) {
    t.fail('built page present', `no ${distDir}/index.html: run "npm run build" first`)
    return t.finish()
  }
  if (!existsSync(CHROMIUM)) {
    t.fail('chromium present', `no ${CHROMIUM}: apt-get install -y --no-install-recommends chromium`)
    return t.finish()
  }
  const profile = mkdtempSync(join(tmpdir(), 'orvexa-webview2-profile-'))
  let context
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--disable-features=HttpsUpgrades'],
      viewport: { width: 500, height: 650 },
    })
    for (const p of context.pages()) await p.close()
    await routeOrigins(context, readAssets(distDir))

    await invokeChecks(context)
    await strayReplyChecks(context)
    await earlierDocumentCheck(context)
    await listenChecks(context)
    await whereTheObjectIs(context)
    await secretStaysHidden(context)
    await builtPage(context)

    await t.check('no console error, page error, failed request or request to a third origin', async () => {
      expectEqual(problems, [], 'problems seen')
    })
  } catch (error) {
    t.fail('browser run', error)
  } finally {
    await context?.close()
    rmSync(profile, { recursive: true, force: true })
  }
  return t.finish()
}

process.exitCode = await main()
