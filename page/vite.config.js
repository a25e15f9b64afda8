import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'

// The Vue runtime gets a chunk of its own; the rest of the page (view,
// Element Plus, icons) stays in the entry chunk.
const vueRuntime = /[\\/]node_modules[\\/](vue|@vue[\\/](runtime-dom|runtime-core|reactivity|shared))[\\/]/

export default defineConfig({
  plugins: [vue()],
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    // The default CSS minifier drops the leading @charset rule; esbuild keeps it.
    cssMinify: 'esbuild',
    // Element Plus is installed whole, so the page script is large by design.
    chunkSizeWarningLimit: 1000,
    rolldownOptions: {
      output: {
        codeSplitting: {
          groups: [{ name: 'vue', test: vueRuntime }],
        },
      },
    },
  },
  // `make dev`: the program's development variant loads http://localhost:1420/. The server
  // listens on the IPv4 loopback, where "localhost" leads on every usual system, and stops at once
  // when the port is taken rather than move to another one the program does not know.
  server: {
    host: '127.0.0.1',
    port: 1420,
    strictPort: true,
  },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.js'],
  },
})
