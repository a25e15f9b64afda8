// The built page in Debian's chromium, served as the program serves it, with a
// fake host bridge: layout, colours, scrolling, the dialog and the error card.
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { chromium } from 'playwright-core'
import { readAssets, startAssetServer } from './asset_server.mjs'
import { installFakeHost, twelveRecords, LONG_IPV6 } from './fake_host.mjs'
import { createHarness, expectEqual, expectNear, expectTrue } from './browser_harness.mjs'
import { styleSnapshot, unexplainedDarkChanges, DARK_CARD, DARK_VALUE } from './style_snapshot.mjs'
import { textColourPairs, lowestContrasts } from './contrast.mjs'
import { buildOutputChecks } from './build_output.mjs'
import { languageChecks } from './languages.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const distDir = join(here, '..', '..', 'dist')
const shotDir = join(here, '..', '..', 'build', 'page-screenshots')
const CHROMIUM = '/usr/bin/chromium'
const BLUE = 'rgb(64, 158, 255)'
const PURPLE = 'rgb(155, 89, 182)'
const WHITE = 'rgb(255, 255, 255)'

const t = createHarness()
const problems = [] // console errors, page errors, failed or foreign requests

function watch(page, base) {
  page.on('console', (msg) => {
    if (msg.type() === 'error') problems.push(`console error: ${msg.text()}`)
  })
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`))
  page.on('requestfailed', (req) => problems.push(`request failed: ${req.url()} ${req.failure()?.errorText}`))
  page.on('request', (req) => {
    if (!req.url().startsWith(base + '/')) problems.push(`request to another origin: ${req.url()}`)
  })
  page.on('response', (res) => {
    if (res.status() !== 200) problems.push(`status ${res.status()} for ${res.url()}`)
  })
}

async function openPage(context, base, plan, path = '/') {
  const page = await context.newPage()
  watch(page, base)
  await page.addInitScript(installFakeHost, plan)
  await page.goto(base + path, { waitUntil: 'load' })
  await page.waitForSelector('.interface-card')
  await settle(page)
  return page
}

// Waits until no CSS transition or animation is running, so that geometry and
// colours are final.
async function settle(page) {
  await page.waitForFunction(() => document.getAnimations().length === 0, null, { timeout: 5000 })
}

const rect = (page, selector) =>
  page.$eval(selector, (el) => {
    const r = el.getBoundingClientRect()
    return { x: r.x, y: r.y, width: r.width, height: r.height, bottom: r.bottom, right: r.right }
  })

const styleOf = (page, selector, props) =>
  page.$eval(selector, (el, names) => Object.fromEntries(names.map((n) => [n, getComputedStyle(el).getPropertyValue(n)])), props)

async function documentNeverScrolls(page) {
  const d = await page.evaluate(() => ({
    sh: document.documentElement.scrollHeight,
    ch: document.documentElement.clientHeight,
    sw: document.documentElement.scrollWidth,
    cw: document.documentElement.clientWidth,
    scrollY: window.scrollY,
  }))
  expectEqual(d.sh, d.ch, 'document scrollHeight vs clientHeight')
  expectEqual(d.sw, d.cw, 'document scrollWidth vs clientWidth')
  expectEqual(d.scrollY, 0, 'window.scrollY')
}

async function lightScheme(page) {
  await t.check('one card per record, in reply order, and the host asked once with an empty arguments object', async () => {
    const titles = await page.$$eval('.interface-card .interface-name', (els) => els.map((e) => e.textContent))
    expectEqual(titles, twelveRecords().map((r) => r.friendly_name), 'card titles')
    const calls = await page.evaluate(() => window.__fakeHostCalls)
    expectEqual(calls, [{ command: 'get_network_interfaces', args: {} }], 'host calls')
  })

  await t.check('the panel fills the window exactly and the document never scrolls', async () => {
    expectEqual(await rect(page, '#app'), { x: 0, y: 0, width: 500, height: 650, bottom: 650, right: 500 }, '#app box')
    expectEqual(await rect(page, '#main-window'), { x: 0, y: 0, width: 500, height: 650, bottom: 650, right: 500 }, 'panel box')
    const panel = await styleOf(page, '.main-window', ['border-radius', 'background-color'])
    expectEqual(panel, { 'border-radius': '10px', 'background-color': 'rgb(246, 246, 246)' }, 'panel style')
    await documentNeverScrolls(page)
  })

  await t.check('IPv4 cards carry a 4 px blue bar, IPv6 cards a purple one; the other edges keep 1 px', async () => {
    const bars = await page.$$eval('.interface-card', (cards) =>
      cards.map((c) => {
        const s = getComputedStyle(c)
        return [c.classList.contains('ipv6-card') ? 'ipv6' : 'ipv4', s.borderLeftWidth, s.borderLeftStyle, s.borderLeftColor, s.borderTopWidth, s.borderRightWidth]
      }),
    )
    const expected = twelveRecords().map((r) =>
      r.is_ipv4 ? ['ipv4', '4px', 'solid', BLUE, '1px', '1px'] : ['ipv6', '4px', 'solid', PURPLE, '1px', '1px'],
    )
    expectEqual(bars, expected, 'card bars')
    expectEqual((await styleOf(page, '.interface-card', ['background-color']))['background-color'], WHITE, 'card background')
  })

  await t.check('a long IPv6 value wraps and stays right-aligned; the label keeps 80 px', async () => {
    const m = await page.evaluate((longValue) => {
      const value = [...document.querySelectorAll('.value')].find((v) => v.textContent === longValue)
      const row = value.closest('.detail-row')
      const label = row.querySelector('.label')
      const range = document.createRange()
      range.selectNodeContents(value)
      const lines = [...range.getClientRects()]
      return {
        lineCount: new Set(lines.map((l) => Math.round(l.top))).size,
        lastLineRight: lines[lines.length - 1].right,
        valueRight: value.getBoundingClientRect().right,
        rowRight: row.getBoundingClientRect().right,
        textAlign: getComputedStyle(value).textAlign,
        labelWidth: label.getBoundingClientRect().width,
      }
    }, LONG_IPV6)
    expectTrue(m.lineCount >= 2, `long value should wrap, got ${m.lineCount} line(s)`)
    expectEqual(m.textAlign, 'right', 'value text-align')
    expectNear(m.lastLineRight, m.valueRight, 'last line right edge vs value right edge')
    expectNear(m.valueRight, m.rowRight, 'value right edge vs row right edge')
    expectTrue(m.labelWidth >= 80, `label width ${m.labelWidth} < 80`)
  })

  await t.check('chromium\'s accessibility tree holds the heading, both buttons and every card\'s name, labels and values', async () => {
    const cdp = await page.context().newCDPSession(page)
    const { nodes } = await cdp.send('Accessibility.getFullAXTree')
    await cdp.detach()
    const named = (role) => nodes.filter((n) => !n.ignored && n.role?.value === role).map((n) => n.name?.value)
    expectTrue(named('heading').includes('网络详情:'), `headings: ${named('heading')}`)
    expectEqual(named('button').filter((n) => n === '关于' || n === '点击刷新'), ['关于', '点击刷新'], 'buttons')
    const texts = named('StaticText').map((t) => t.trim()).filter(Boolean)
    const wanted = twelveRecords().flatMap((r) => [
      r.friendly_name,
      'IPv4地址:', r.ip,
      'IPv6地址:', r.ipv6 || 'N/A',
      r.is_ipv4 ? '子网掩码:' : '前缀长度:', r.subnet_mask,
      '默认网关:', r.gateway,
    ])
    const start = texts.indexOf(wanted[0])
    expectEqual(texts.slice(start, start + wanted.length), wanted, 'card texts in the tree, in order')
  })

  await page.screenshot({ path: join(shotDir, 'light.png') })

  await t.check('only the card list scrolls: the header stays, the list ends 10 px above the panel edge', async () => {
    const container = await rect(page, '.interfaces-container')
    expectNear(container.bottom, 640, 'card list bottom edge')
    const before = { header: await rect(page, '.header'), firstCard: await rect(page, '.interface-card') }
    const sizes = await page.$eval('.interfaces-container', (el) => ({ sh: el.scrollHeight, ch: el.clientHeight }))
    expectTrue(sizes.sh > sizes.ch, `twelve cards should overflow the list (${sizes.sh} <= ${sizes.ch})`)

    // A real wheel over the list, as a user scrolls.
    await page.mouse.move(250, 400)
    await page.mouse.wheel(0, 600)
    await page.waitForFunction(() => document.querySelector('.interfaces-container').scrollTop > 0, null, { timeout: 5000 })
    await page.$eval('.interfaces-container', (el) => { el.scrollTop = el.scrollHeight })
    const after = { header: await rect(page, '.header'), firstCard: await rect(page, '.interface-card') }
    expectEqual(after.header, before.header, 'header box after scrolling')
    expectTrue(after.firstCard.y < before.firstCard.y - 100, 'cards should move up when the list scrolls')
    expectEqual(await page.$eval('.content', (el) => el.scrollTop), 0, '.content scrollTop')
    await documentNeverScrolls(page)
    await page.$eval('.interfaces-container', (el) => { el.scrollTop = 0 })
  })
}

// The texts whose colours the page's own rules set.
const PAGE_TEXTS = ['.header h2', '.interface-name', '.label', '.value']

async function contrasts(page) {
  return lowestContrasts(await page.evaluate(textColourPairs, PAGE_TEXTS))
}

const formatContrasts = (lowest) =>
  Object.entries(lowest).map(([selector, ratio]) => `${selector} ${ratio.toFixed(2)}:1`).join(', ')

async function darkScheme(page) {
  // Pointer off the cards, so no hover shadow is caught half-way.
  await page.mouse.move(5, 5)
  await page.emulateMedia({ colorScheme: 'light' })
  await settle(page)
  const light = await page.evaluate(styleSnapshot)
  const lightContrasts = await contrasts(page)
  await page.emulateMedia({ colorScheme: 'dark' })
  await settle(page)
  const dark = await page.evaluate(styleSnapshot)
  const darkContrasts = await contrasts(page)
  console.log(`     contrast, light: ${formatContrasts(lightContrasts)}`)
  console.log(`     contrast, dark:  ${formatContrasts(darkContrasts)}`)

  await t.check('the dark scheme darkens the panel and the cards and lightens the page\'s texts, nothing else', async () => {
    expectEqual(await styleOf(page, '.main-window', ['background-color', 'color']), { 'background-color': 'rgb(47, 47, 47)', color: 'rgb(246, 246, 246)' }, 'dark panel')
    expectEqual((await styleOf(page, '.interface-name', ['color'])).color, 'rgb(246, 246, 246)', 'dark card title')
    expectEqual((await styleOf(page, '.label', ['color'])).color, 'rgb(187, 187, 187)', 'dark label')
    expectEqual((await styleOf(page, '.header h2', ['color'])).color, 'rgb(246, 246, 246)', 'dark heading')
    expectEqual((await styleOf(page, '.interface-card', ['background-color']))['background-color'], DARK_CARD, 'dark card background')
    expectEqual((await styleOf(page, '.value', ['color'])).color, DARK_VALUE, 'dark value colour')
    const bars = await page.$$eval('.interface-card', (cards) => [...new Set(cards.map((c) => getComputedStyle(c).borderLeftColor))])
    expectEqual(bars.sort(), [BLUE, PURPLE].sort(), 'the bars keep their colours')
    expectEqual(unexplainedDarkChanges(light, dark), [], 'changes not explained by the dark-scheme block')
    await documentNeverScrolls(page)
  })

  await t.check('every text the page colours reaches 4.5:1 against what is behind it in the dark look', async () => {
    for (const [selector, ratio] of Object.entries(darkContrasts)) {
      expectTrue(ratio >= 4.5, `${selector}: ${ratio.toFixed(2)}:1`)
    }
  })

  await t.check('the look follows the scheme while the page is open, with no script: back to light, every colour as before', async () => {
    await page.emulateMedia({ colorScheme: 'light' })
    await settle(page)
    expectEqual(await page.evaluate(styleSnapshot), light, 'light look after the dark one')
  })

  await page.emulateMedia({ colorScheme: 'dark' })
  await settle(page)
  await page.screenshot({ path: join(shotDir, 'dark.png') })
  await page.emulateMedia({ colorScheme: 'light' })
  await settle(page)
}

// On a page of its own: the check takes the dark-scheme rules out of the page.
async function lightLookUnchanged(context, base) {
  const page = await openPage(context, base, { replies: [{ ok: twelveRecords() }] })
  await page.mouse.move(5, 5)
  await page.emulateMedia({ colorScheme: 'light' })
  await settle(page)
  await t.check('the dark-scheme rules leave the light look unchanged to the pixel', async () => {
    const withRules = await page.screenshot()
    const removed = await page.evaluate(() => {
      let count = 0
      for (const sheet of document.styleSheets) {
        for (let i = sheet.cssRules.length - 1; i >= 0; i -= 1) {
          const rule = sheet.cssRules[i]
          if (rule instanceof CSSMediaRule && rule.conditionText.includes('prefers-color-scheme')) {
            sheet.deleteRule(i)
            count += 1
          }
        }
      }
      return count
    })
    expectEqual(removed, 1, 'dark-scheme blocks removed')
    await settle(page)
    const withoutRules = await page.screenshot()
    expectTrue(withRules.equals(withoutRules), 'the light screenshot differs once the dark-scheme rules are gone')
  })
  await page.close()
}

async function aboutDialog(page) {
  await t.check('the About dialog opens 400 px wide over an overlay, outside the panel, with its texts', async () => {
    await page.locator('.button-group button').first().click()
    await page.waitForSelector('.el-dialog', { state: 'visible' })
    await settle(page)
    const d = await page.$eval('.el-dialog', (el) => ({
      width: el.getBoundingClientRect().width,
      insidePanel: !!el.closest('.main-window'),
      background: getComputedStyle(el).backgroundColor,
      title: el.querySelector('.el-dialog__title').textContent,
      tags: [...el.querySelectorAll('.modal-body .el-tag')].map((x) => x.textContent),
      font: getComputedStyle(el.querySelector('.modal-body p')).fontFamily,
    }))
    expectEqual(d.width, 400, 'dialog width')
    expectEqual(d.insidePanel, false, 'dialog inside the panel')
    expectEqual(d.background, WHITE, 'dialog background')
    expectEqual(d.title, '关于Orvexa', 'dialog title')
    expectEqual(d.tags, ['----软件信息----', '----软件介绍----', '----功能特点----', '----作者信息----'], 'dialog tags')
    expectTrue(!d.font.includes('Segoe UI'), `panel font reached the dialog: ${d.font}`)
    expectTrue(await page.isVisible('.el-overlay'), 'overlay should be visible')
  })
  await page.screenshot({ path: join(shotDir, 'dialog.png') })

  await t.check('the dialog stays 400 px in a wider window and white under the dark scheme', async () => {
    await page.setViewportSize({ width: 900, height: 650 })
    await settle(page)
    expectEqual((await rect(page, '.el-dialog')).width, 400, 'dialog width at 900 px')
    await page.emulateMedia({ colorScheme: 'dark' })
    expectEqual((await styleOf(page, '.el-dialog', ['background-color']))['background-color'], WHITE, 'dark dialog background')
    await page.emulateMedia({ colorScheme: 'light' })
    await page.setViewportSize({ width: 500, height: 650 })
  })

  await t.check('Escape closes the dialog', async () => {
    await page.keyboard.press('Escape')
    await page.waitForSelector('.el-dialog', { state: 'hidden', timeout: 5000 })
  })
}

async function failureCard(context, base) {
  const page = await openPage(context, base, { absent: true })
  await t.check('without the host bridge the page shows the one error card', async () => {
    const cards = await page.$$eval('.interface-card', (els) =>
      els.map((c) => ({
        classes: [...c.classList].filter((x) => /^(interface|ipv4|ipv6)-card$/.test(x)),
        bar: getComputedStyle(c).borderLeftColor,
        title: c.querySelector('.interface-name').textContent,
        rows: [...c.querySelectorAll('.detail-row')].map((r) => [r.querySelector('.label').textContent, r.querySelector('.value').textContent]),
      })),
    )
    expectEqual(cards, [{
      classes: ['interface-card', 'ipv4-card'],
      bar: BLUE,
      title: 'Error',
      rows: [['IPv4地址:', 'Failed to load network interfaces'], ['IPv6地址:', 'N/A'], ['子网掩码:', 'N/A'], ['默认网关:', 'N/A']],
    }], 'error card')
  })
  await page.screenshot({ path: join(shotDir, 'failure.png') })
  await page.close()
}

async function fallbackPath(context, base) {
  await t.check('an unknown path gets the start page, which still loads its files by absolute path', async () => {
    const page = await openPage(context, base, { replies: [{ ok: twelveRecords().slice(0, 2) }] }, '/no/such/file.js?x=1#y')
    expectEqual(await page.$$eval('.interface-card', (els) => els.length), 2, 'cards on the fallback page')
    await page.close()
  })
}

async function main() {
  if (!existsSync(join(distDir, 'index.html'))) {
    t.fail('built page present', `no ${distDir}/index.html: run "npm run build" first`)
    return t.finish()
  }
  if (!existsSync(CHROMIUM)) {
    t.fail('chromium present', `no ${CHROMIUM}: apt-get install -y --no-install-recommends chromium`)
    return t.finish()
  }
  mkdirSync(shotDir, { recursive: true })
  const assets = readAssets(distDir)
  await t.check('dist holds exactly the six page files', async () => {
    const names = [...assets.keys()].map((k) => k.replace(/-[A-Za-z0-9_-]{8}\./, '-<hash>.')).sort()
    expectEqual(names, ['/assets/index-<hash>.css', '/assets/index-<hash>.js', '/assets/vue-<hash>.js', '/index.html', '/logo.svg', '/page-icon.svg'], 'files')
  })

  const built = buildOutputChecks(assets)
  await t.check('the page script imports the runtime chunk by its relative name', () => built.checkScriptImportsRuntime())
  await t.check('the style sheet: @charset, the view\'s rules in order, then Element Plus\'s light sheet', () => built.checkStyleSheetOrder())

  const { server, base } = await startAssetServer(assets)
  const profile = mkdtempSync(join(tmpdir(), 'orvexa-page-profile-'))
  let context
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'],
      viewport: { width: 500, height: 650 },
    })
    for (const p of context.pages()) await p.close()

    const page = await openPage(context, base, { replies: [{ ok: twelveRecords() }] })
    await t.check('the start page\'s head holds its eight items in order; the body only the mount point', async () => {
      expectEqual(await page.evaluate(built.headShape), built.expectedHead, 'head')
      expectEqual(await page.evaluate(() => document.title), 'Orvexa', 'title')
      expectEqual(await page.evaluate(() => document.documentElement.lang), 'zh-CN', 'lang')
      expectEqual(await page.evaluate(() => [...document.body.children].map((e) => e.id)), ['app'], 'body')
      const inline = ['margin-top', 'padding-left', 'background-color', 'overflow-y']
      expectEqual(await styleOf(page, 'body', inline), { 'margin-top': '0px', 'padding-left': '0px', 'background-color': 'rgba(0, 0, 0, 0)', 'overflow-y': 'hidden' }, 'body rules')
      expectEqual(await styleOf(page, '#app', inline.slice(0, 3)), { 'margin-top': '0px', 'padding-left': '0px', 'background-color': 'rgba(0, 0, 0, 0)' }, '#app rules')
    })
    await lightScheme(page)
    await darkScheme(page)
    await aboutDialog(page)
    await page.close()
    await failureCard(context, base)
    await fallbackPath(context, base)
    await lightLookUnchanged(context, base)
    await languageChecks(t, context, base, { openPage, settle, shotDir })

    await t.check('no console error, page error, failed request or request to another origin', async () => {
      expectEqual(problems, [], 'problems seen')
    })
  } catch (error) {
    t.fail('browser run', error)
  } finally {
    await context?.close()
    server.close()
    rmSync(profile, { recursive: true, force: true })
  }
  console.log(`screenshots: ${shotDir}`)
  return t.finish()
}

process.exitCode = await main()
