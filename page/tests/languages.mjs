// The page in every language it has a catalog for, in the 500 x 650 window: the header stays one
// row with nothing clipped, no label or value is cut or overlapped, the About dialog fits the
// window; measured on the elements, with a screenshot of the window and of the dialog per
// language.
import { readdirSync, readFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { expectEqual, expectTrue } from './browser_harness.mjs'
import { measureDialog, measureWindow } from './text_fit.mjs'

const catalogDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'catalogs')

// The widest content a card meets: a long adapter name, the placeholder and "N/A" values.
const records = [
  {
    name: 'Wireless LAN adapter Wi-Fi',
    friendly_name: 'Wireless LAN adapter Wi-Fi',
    ip: '192.168.100.123',
    ipv6: 'fe80::8d4c:2f1a:93b7:5e10%12',
    subnet_mask: '255.255.255.0',
    gateway: 'N/A',
    is_ipv4: true,
  },
  {
    name: 'Tunnel adapter',
    friendly_name: 'Tunnel adapter',
    ip: '10.0.0.2',
    ipv6: '2001:db8::1',
    subnet_mask: '64',
    gateway: 'fe80::1%3',
    is_ipv4: false,
  },
  {
    name: 'Error',
    friendly_name: 'Error',
    ip: '未能获取网络接口信息',
    ipv6: null,
    subnet_mask: 'N/A',
    gateway: 'N/A',
    is_ipv4: true,
  },
]

export async function languageChecks(t, context, base, { openPage, settle, shotDir }) {
  const languages = readdirSync(catalogDir)
    .filter((f) => f.endsWith('.json'))
    .map((f) => f.slice(0, -5))
    .sort()
  for (const language of languages) {
    const texts = JSON.parse(readFileSync(join(catalogDir, `${language}.json`), 'utf8'))
    const page = await openPage(context, base, { replies: [{ ok: records }], language })
    await t.check(`${language}: the header is one row, nothing in the window is clipped or overlaps`, async () => {
      const m = await page.evaluate(measureWindow)
      expectEqual(m.lang, language, 'document language')
      expectEqual(m.clipped, [], 'clipped texts')
      expectEqual(m.overlaps, [], 'labels overlapping their values')
      expectTrue(m.oneRow, 'the heading and both buttons share one row')
      expectTrue(m.titleOnOneLine, 'the heading stays on one line')
      expectTrue(m.inside, 'the header stays inside the panel')
      expectEqual(
        await page.$eval('.header h2', (el) => el.textContent),
        texts['header.title'],
        'heading',
      )
    })
    await page.screenshot({ path: join(shotDir, `language-${language}.png`) })

    await t.check(`${language}: the About dialog fits the window with nothing cut`, async () => {
      await page.locator('.button-group button').first().click()
      await page.waitForSelector('.el-dialog', { state: 'visible' })
      await settle(page)
      const d = await page.evaluate(measureDialog)
      expectTrue(d.top >= 0 && d.bottom <= d.height, `dialog from ${d.top} to ${d.bottom} in ${d.height}`)
      expectEqual(d.wide, [], 'texts wider than the dialog')
      expectEqual(
        await page.$eval('.el-dialog__headerbtn', (el) => el.getAttribute('aria-label')),
        texts['about.closeLabel'],
        'close button label',
      )
    })
    await page.screenshot({ path: join(shotDir, `language-${language}-about.png`) })
    await page.keyboard.press('Escape')
    await page.waitForSelector('.el-dialog', { state: 'hidden', timeout: 5000 })
    await t.check(`${language}: the busy label fits its button as the idle one does`, async () => {
      await page.evaluate(() => {
        window.__ORVEXA_HOST__.invoke = () => new Promise(() => {})
      })
      await page.locator('.button-group button').nth(1).click()
      await page.waitForFunction((label) => document.querySelectorAll('.button-group button')[1].textContent.includes(label), texts['header.loading'])
      const m = await page.evaluate(measureWindow)
      expectEqual(m.clipped, [], 'clipped texts while busy')
      expectTrue(m.oneRow && m.inside, 'one row inside the panel while busy')
    })

    await page.close()
  }
}
