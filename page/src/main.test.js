import { afterEach, expect, it, vi } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { setHostGlobal } from './test_support.js'

afterEach(() => {
  setHostGlobal(undefined)
  document.body.innerHTML = ''
  vi.resetModules()
})

// The page script as the browser runs it: App mounted on #app with Element Plus
// installed whole, so the dialog's tags resolve by their registered name.
it('mounts App on #app with Element Plus installed whole', async () => {
  document.body.innerHTML = '<div id="app"></div>'
  setHostGlobal({ invoke: () => Promise.resolve([]) })

  await import('./main.js')
  await flushPromises()

  const app = document.querySelector('#app')
  expect(app.querySelector('#main-window.main-window')).not.toBeNull()
  app.querySelector('.header .button-group button').click()
  await flushPromises()
  const tags = [...app.querySelectorAll('.modal-body .el-tag')].map((t) => t.textContent)
  expect(tags).toEqual(['----软件信息----', '----软件介绍----', '----功能特点----', '----作者信息----'])
  expect(app.querySelector('.modal-body el-tag')).toBeNull()
  expect(document.documentElement.lang).toBe('zh-CN')
  expect(document.querySelector('.el-dialog__headerbtn').getAttribute('aria-label')).toBe('Close this dialog')
})

// The document's language, and Element Plus's own texts, follow the language the host gives.
it.each([
  ['de', 'Dialogfeld schließen'],
  ['ja', 'このダイアログを閉じる'],
  ['en', 'Close this dialog'],
])('speaks %s in the document and in Element Plus', async (language, close) => {
  document.body.innerHTML = '<div id="app"></div>'
  setHostGlobal({ invoke: () => Promise.resolve([]), language })

  await import('./main.js')
  await flushPromises()

  expect(document.documentElement.lang).toBe(language)
  document.querySelector('.header .button-group button').click()
  await flushPromises()
  expect(document.querySelector('.el-dialog__headerbtn').getAttribute('aria-label')).toBe(close)
})
