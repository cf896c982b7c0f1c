<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>MyImageData</name>
    <message>
        <source>processing...</source>
        <translation>処理中...</translation>
    </message>
</context>
<context>
    <name>MyMainWindow</name>
    <message>
        <source>Orvel Brevinor 3</source>
        <translation>Orvel Brevinor 3</translation>
    </message>
    <message>
        <source>The Preview area displays the original and processed preview of the image. The view tabs offer multiple ways to view your image in the Preview area.</source>
        <translation>プレビュー領域には、画像の元の状態と処理後のプレビューが表示されます。表示タブで、プレビュー領域での画像の表示方法を切り替えられます。</translation>
    </message>
    <message>
        <source>Preview Navigator</source>
        <translation>プレビューナビゲーター</translation>
    </message>
    <message>
        <source>The Preview Navigator displays the region of the preview currently being focused on, and it is used to pan the preview image by moving the red navigation rectangle.</source>
        <translation>プレビューナビゲーターには、プレビューで現在表示している領域が示されます。赤いナビゲーション枠を動かすと、プレビュー画像をスクロールできます。</translation>
    </message>
    <message>
        <source>The Presets displays a list of pre-defined parameter settings that can be easily recalled and applied.</source>
        <translation>プリセットには、すぐに呼び出して適用できる定義済みのパラメーター設定が一覧表示されます。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>(Ctrl-Enter) Close Orvel plug-in and apply the result.</source>
        <translation>(Ctrl-Enter) Orvel プラグインを閉じて結果を適用します。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>(Esc) Cancel Orvel plug-in and do not save changes.</source>
        <translation>(Esc) Orvel プラグインをキャンセルし、変更を保存しません。</translation>
    </message>
    <message>
        <source>Menu...</source>
        <translation>メニュー...</translation>
    </message>
    <message>
        <source>More options</source>
        <translation>その他のオプション</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>戻す</translation>
    </message>
    <message>
        <source>(Ctrl-Z) Undo</source>
        <translation>(Ctrl-Z) 元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>再実行</translation>
    </message>
    <message>
        <source>(Ctrl-Shift-Z) Redo</source>
        <translation>(Ctrl-Shift-Z) やり直し</translation>
    </message>
    <message>
        <source>Snap</source>
        <translation>記録</translation>
    </message>
    <message>
        <source>(S) Capture a snapshot of the current settings.</source>
        <translation>(S) 現在の設定のスナップショットを取ります。</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>前へ</translation>
    </message>
    <message>
        <source>(Ctrl-Shift-P) Recall previous snapshot.</source>
        <translation>(Ctrl-Shift-P) 前のスナップショットを呼び出します。</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>(Ctrl-Shift-N) Recall next snapshot.</source>
        <translation>(Ctrl-Shift-N) 次のスナップショットを呼び出します。</translation>
    </message>
    <message>
        <source>The Zoom tools allow you to zoom in and out of specific areas of your image to allow for more precise selections.</source>
        <translation>ズームツールで画像の特定の部分を拡大・縮小でき、より細かく確認できます。</translation>
    </message>
    <message>
        <source>(-) Zoom out of the image.</source>
        <translation>(-) 画像を縮小表示します。</translation>
    </message>
    <message>
        <source>(+) Zoom into the image.</source>
        <translation>(+) 画像を拡大表示します。</translation>
    </message>
    <message>
        <source>(Ctrl-0) Fit image to window.</source>
        <translation>(Ctrl-0) 画像をウィンドウに合わせます。</translation>
    </message>
    <message>
        <source>(Ctrl-Alt-0) Zoom to 100%</source>
        <translation>(Ctrl-Alt-0) 100% で表示</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>元画像</translation>
    </message>
    <message>
        <source>(1) Original image view.</source>
        <translation>(1) 元画像を表示します。</translation>
    </message>
    <message>
        <source>Displays the original image</source>
        <translation>元画像を表示します</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>(2) Preview of the processed result.</source>
        <translation>(2) 処理結果をプレビューします。</translation>
    </message>
    <message>
        <source>Displays the preview of the processed images</source>
        <translation>処理後の画像のプレビューを表示します</translation>
    </message>
    <message>
        <source>Displays the parameter controls that users can use to adjust the various effects.</source>
        <translation>各種効果を調整するためのパラメーターコントロールを表示します。</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>すべてリセット</translation>
    </message>
    <message>
        <source>(Ctrl-Alt-R) Reset all parameters to their default values.</source>
        <translation>(Ctrl-Alt-R) すべてのパラメーターを初期値に戻します。</translation>
    </message>
    <message>
        <source>I Feel Lucky!</source>
        <translation>おまかせ!</translation>
    </message>
    <message>
        <source>Apply randomly generated parameters to the image.</source>
        <translation>ランダムに生成したパラメーターを画像に適用します。</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>環境設定...</translation>
    </message>
    <message>
        <source>Check for Update...</source>
        <translation>アップデートの確認...</translation>
    </message>
    <message>
        <source>Users Guide...</source>
        <translation>ユーザーズガイド...</translation>
    </message>
    <message>
        <source>Tech Support...</source>
        <translation>テクニカルサポート...</translation>
    </message>
    <message>
        <source>Product Info...</source>
        <translation>製品情報...</translation>
    </message>
    <message>
        <source>Gallery ...</source>
        <translation>ギャラリー...</translation>
    </message>
    <message>
        <source>MyOrvel ...</source>
        <translation>MyOrvel...</translation>
    </message>
    <message>
        <source>Tutorials ...</source>
        <translation>チュートリアル...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>バージョン情報...</translation>
    </message>
    <message>
        <source>Cannot find preset folder.  Please re-install.</source>
        <translation>プリセットフォルダーが見つかりません。再インストールしてください。</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>Result only has base layer, edge layer, or combining both base and edge layer.</source>
        <translation>結果をベースレイヤーのみ、エッジレイヤーのみ、またはベースとエッジを合成したものから選びます。</translation>
    </message>
    <message>
        <source>Combined</source>
        <translation>合成</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>ベース</translation>
    </message>
    <message>
        <source>Edges</source>
        <translation>エッジ</translation>
    </message>
    <message>
        <source>Colorspace:</source>
        <translation>色空間:</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>YCbCr</source>
        <translation>YCbCr</translation>
    </message>
    <message>
        <source>The color space in which Brevinor operates. 
RGB tends to produce more dramatic result while 
YCbCr keeps original color better.</source>
        <translation>Brevinor が処理を行う色空間です。
RGB はよりドラマチックな結果になりやすく、
YCbCr は元の色をよく保ちます。</translation>
    </message>
    <message>
        <source>Edge Type:</source>
        <translation>エッジの種類:</translation>
    </message>
    <message>
        <source>Select the type of edges you want to produce. 
Type Normal is gradient edge, type Line is edges of 1-pixel wide.</source>
        <translation>作成するエッジの種類を選びます。
標準はグラデーションのエッジ、ラインは幅 1 ピクセルのエッジです。</translation>
    </message>
    <message>
        <source>Inverse Color</source>
        <translation>色を反転</translation>
    </message>
    <message>
        <source>Check to extract edge on a black background.</source>
        <translation>オンにすると黒い背景にエッジを抽出します。</translation>
    </message>
    <message>
        <source>&amp;Brevinor</source>
        <translation>ブレビナー(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Adjust</source>
        <translation>調整(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Edges</source>
        <translation>エッジ(&amp;E)</translation>
    </message>
    <message>
        <source>Click to expand/collapse the parameter view under the header.</source>
        <translation>クリックすると、見出しの下のパラメーター表示を開閉します。</translation>
    </message>
    <message>
        <source>Brevinor Size</source>
        <translation>ブレビナーサイズ</translation>
    </message>
    <message>
        <source>Brevinor image by removing features with size smaller than this number.</source>
        <translation>この値より小さな特徴を取り除いて画像をブレビナー処理します。</translation>
    </message>
    <message>
        <source>Feature Boost</source>
        <translation>特徴の強調</translation>
    </message>
    <message>
        <source>Exaggerate features. Can also be used to sharpen image.</source>
        <translation>特徴を強調します。画像のシャープ化にも使えます。</translation>
    </message>
    <message>
        <source>Details Strength</source>
        <translation>ディテールの強さ</translation>
    </message>
    <message>
        <source>Control how much details to put back after brevinor. 
A value less than 1.0 put 100% details back, 
while &gt;1.0 increase details.</source>
        <translation>ブレビナー処理の後にディテールをどれだけ戻すかを調整します。
1.0 未満ではディテールを 100% 戻し、
1.0 を超えるとディテールを強めます。</translation>
    </message>
    <message>
        <source>Details Boost</source>
        <translation>ディテールの強調</translation>
    </message>
    <message>
        <source>Boost or reduce weak details. A value less than 1.0 suppresses 
weak details while a value greater than 1.0 boost weak details.</source>
        <translation>弱いディテールを強めたり弱めたりします。1.0 未満では
弱いディテールを抑え、1.0 を超えると弱いディテールを強めます。</translation>
    </message>
    <message>
        <source>Details Size</source>
        <translation>ディテールサイズ</translation>
    </message>
    <message>
        <source>Set the maximum size of details.</source>
        <translation>ディテールの最大サイズを設定します。</translation>
    </message>
    <message>
        <source>Remove Small</source>
        <translation>小さなものを除去</translation>
    </message>
    <message>
        <source>Exclude small features from details, relative to Details Size.</source>
        <translation>ディテールサイズに対して小さな特徴をディテールから除きます。</translation>
    </message>
    <message>
        <source>Remove Weak</source>
        <translation>弱いものを除去</translation>
    </message>
    <message>
        <source>Remove details with strength less than the threshold specified.</source>
        <translation>指定したしきい値より弱いディテールを取り除きます。</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Increase or decrease brightness. Value greater than 0.0 increases the brightness.</source>
        <translation>明るさを上げ下げします。0.0 を超えると明るくなります。</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>Increase or decrease contrast. Value greater than 1.0 increases the contrast.</source>
        <translation>コントラストを上げ下げします。1.0 を超えるとコントラストが強くなります。</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Increase or decrease color saturation.</source>
        <translation>色の彩度を上げ下げします。</translation>
    </message>
    <message>
        <source>Saturation Boost</source>
        <translation>彩度の強調</translation>
    </message>
    <message>
        <source>Boost or suppress the saturation of less saturated colors.</source>
        <translation>彩度の低い色の彩度を強めたり抑えたりします。</translation>
    </message>
    <message>
        <source>Edge Strength</source>
        <translation>エッジの強さ</translation>
    </message>
    <message>
        <source>The strength of edge smoothness.</source>
        <translation>エッジの滑らかさの強さです。</translation>
    </message>
    <message>
        <source>Brevinor Edge</source>
        <translation>ブレビナーエッジ</translation>
    </message>
    <message>
        <source>Reduce the total number of edges.</source>
        <translation>エッジの総数を減らします。</translation>
    </message>
    <message>
        <source>Reduce Weak</source>
        <translation>弱いものを削減</translation>
    </message>
    <message>
        <source>The threshold under which weak edges are removed.</source>
        <translation>このしきい値より弱いエッジを取り除きます。</translation>
    </message>
    <message>
        <source>Reduce Small</source>
        <translation>小さなものを削減</translation>
    </message>
    <message>
        <source>Remove edges whose size is smaller than this threshold.</source>
        <translation>このしきい値より小さなエッジを取り除きます。</translation>
    </message>
    <message>
        <source>Fatten Edge</source>
        <translation>エッジを太く</translation>
    </message>
    <message>
        <source>Increase or decrease the width of edges.</source>
        <translation>エッジの幅を増減します。</translation>
    </message>
    <message>
        <source>Color Edge - Normal</source>
        <translation>カラーエッジ - 標準</translation>
    </message>
    <message>
        <source>Color Edge - Fine</source>
        <translation>カラーエッジ - 細かい</translation>
    </message>
    <message>
        <source>Color Line - Normal</source>
        <translation>カラーライン - 標準</translation>
    </message>
    <message>
        <source>Color Line - Fine</source>
        <translation>カラーライン - 細かい</translation>
    </message>
    <message>
        <source>Mono Edge - Normal</source>
        <translation>モノクロエッジ - 標準</translation>
    </message>
    <message>
        <source>Mono Edge - Fine</source>
        <translation>モノクロエッジ - 細かい</translation>
    </message>
    <message>
        <source>Mono Line - Normal</source>
        <translation>モノクロライン - 標準</translation>
    </message>
    <message>
        <source>Mono Line - Fine</source>
        <translation>モノクロライン - 細かい</translation>
    </message>
    <message>
        <source>Snap-</source>
        <translation>記録-</translation>
    </message>
    <message>
        <source>The plug-in is downloading updates, exiting the plug-in now will abort the download.
Do you want to stop the download and exit the plug-in now?</source>
        <translation>プラグインはアップデートをダウンロード中です。今プラグインを終了するとダウンロードは中止されます。
ダウンロードを中止してプラグインを終了しますか?</translation>
    </message>
    <message>
        <source>Cannot find User&apos;s Guide</source>
        <translation>ユーザーズガイドが見つかりません</translation>
    </message>
    <message>
        <source>About Orvel Brevinor</source>
        <translation>Orvel Brevinor について</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Orvel Brevinor V%1&lt;/h3&gt;&lt;p&gt;Orvel Brevinor reduces a photograph to flat, uniform regions: it removes features smaller than the size you choose, can bring back chosen details, and can draw colour or mono edges over the result.&lt;/p&gt;&lt;p&gt;Copyright &amp;copy; Orvel Works. All rights reserved.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Orvel Brevinor V%1&lt;/h3&gt;&lt;p&gt;Orvel Brevinor は写真を平坦で均一な領域に単純化します。指定したサイズより小さい特徴を取り除き、選んだディテールを戻し、結果にカラーまたはモノクロのエッジを描くことができます。&lt;/p&gt;&lt;p&gt;Copyright &amp;copy; Orvel Works. All rights reserved.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>OvDesktop</name>
    <message>
        <source>Could not open %1: no program to open it was found.</source>
        <translation>%1 を開けませんでした: 開くことのできるプログラムが見つかりません。</translation>
    </message>
</context>
<context>
    <name>OvFatalError</name>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>The plug-in has encounterred an error, and it will terminate. 
&lt;p&gt;Please contact our techincal support with the dumped trace file, or 
Search Orvel Knowledge Base for possible solution.</source>
        <translation>プラグインでエラーが発生したため、終了します。
&lt;p&gt;ダンプしたトレースファイルを添えてテクニカルサポートにお問い合わせいただくか、
Orvel ナレッジベースで解決方法を検索してください。</translation>
    </message>
    <message>
        <source>Dump Trace</source>
        <translation>トレースをダンプ</translation>
    </message>
    <message>
        <source>Search Knowledge Base</source>
        <translation>ナレッジベースを検索</translation>
    </message>
</context>
<context>
    <name>OvImageIO</name>
    <message>
        <source>invalid argument</source>
        <translation>引数が正しくありません</translation>
    </message>
    <message>
        <source>cannot open file</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>unknown file format</source>
        <translation>ファイル形式が不明です</translation>
    </message>
    <message>
        <source>unsupported image layout</source>
        <translation>対応していない画像の構成です</translation>
    </message>
    <message>
        <source>damaged or truncated file</source>
        <translation>ファイルが壊れているか、途中で切れています</translation>
    </message>
    <message>
        <source>image too large</source>
        <translation>画像が大きすぎます</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>メモリが足りません</translation>
    </message>
    <message>
        <source>cannot write file</source>
        <translation>ファイルを書き込めません</translation>
    </message>
    <message>
        <source>file replaced since it was loaded</source>
        <translation>読み込んだ後にファイルが置き換えられました</translation>
    </message>
    <message>
        <source>file is write-protected</source>
        <translation>ファイルは書き込み禁止です</translation>
    </message>
    <message>
        <source>internal error</source>
        <translation>内部エラーです</translation>
    </message>
    <message>
        <source>file partly overwritten, the result is kept beside it</source>
        <translation>ファイルの一部が上書きされました。結果はその隣に残されています</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
</context>
<context>
    <name>OvMain</name>
    <message>
        <source>Proc Engine Not Found</source>
        <translation>処理エンジンが見つかりません</translation>
    </message>
    <message>
        <source>IPC Memory Verify Failed</source>
        <translation>IPC メモリの検証に失敗しました</translation>
    </message>
    <message>
        <source>Unsupported image type</source>
        <translation>対応していない画像の種類です</translation>
    </message>
    <message>
        <source>Unknown Exception from GUI</source>
        <translation>GUI で不明な例外が発生しました</translation>
    </message>
    <message>
        <source>IPC Memory Verify Failed after processing</source>
        <translation>処理後の IPC メモリの検証に失敗しました</translation>
    </message>
    <message>
        <source>Cannot Load Image</source>
        <translation>画像を読み込めません</translation>
    </message>
    <message>
        <source>Cannot Save Image</source>
        <translation>画像を保存できません</translation>
    </message>
    <message>
        <source>Library Not Loaded</source>
        <translation>ライブラリを読み込めませんでした</translation>
    </message>
    <message>
        <source>Image IO module loading failed</source>
        <translation>画像入出力モジュールを読み込めませんでした</translation>
    </message>
    <message>
        <source>The file was replaced, moved or removed after it was opened.</source>
        <translation>ファイルは開いた後に置き換え、移動または削除されました。</translation>
    </message>
    <message>
        <source>The file is write-protected.</source>
        <translation>ファイルは書き込み禁止になっています。</translation>
    </message>
    <message>
        <source>The image is too large for the memory available.</source>
        <translation>画像が大きすぎて、使用できるメモリに収まりません。</translation>
    </message>
    <message>
        <source>IPC record invalid</source>
        <translation>IPC の実行記録が正しくありません</translation>
    </message>
    <message>
        <source>GetInRectData failure</source>
        <translation>表示領域の画像を取得できませんでした</translation>
    </message>
    <message>
        <source>Proc Engine Error</source>
        <translation>処理エンジンのエラー</translation>
    </message>
    <message>
        <source>cannot load image processing engine</source>
        <translation>画像処理エンジンを読み込めません</translation>
    </message>
    <message>
        <source>Failed to get ovBrevinorRGB2 function!</source>
        <translation>ovBrevinorRGB2 関数を取得できませんでした。</translation>
    </message>
    <message>
        <source>Failed to get PSImageICC2QImage function!</source>
        <translation>PSImageICC2QImage 関数を取得できませんでした。</translation>
    </message>
    <message>
        <source>The save stopped part way (%1) and the file is partly overwritten. The complete result is kept in %2.</source>
        <translation>保存が途中で止まり (%1)、ファイルの一部が上書きされました。完全な結果は %2 に残されています。</translation>
    </message>
</context>
<context>
    <name>OvPreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Misc.</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Enable Tooltips</source>
        <translation>ツールチップを表示する</translation>
    </message>
    <message>
        <source>Enable Auto-Update</source>
        <translation>自動アップデートを有効にする</translation>
    </message>
</context>
<context>
    <name>OvPresets</name>
    <message>
        <source>Preset Thumbnail View</source>
        <translation>プリセットのサムネイル表示</translation>
    </message>
    <message>
        <source>The preset thumbnail view displays a thumbnail view of the effect of a preset when the preset is applied.</source>
        <translation>プリセットのサムネイル表示には、プリセットを適用したときの効果がサムネイルで表示されます。</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>プリセット</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>読み込み</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隠す</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Displays all installed presets. Click on a preset to apply it.</source>
        <translation>インストールされているすべてのプリセットを表示します。プリセットをクリックすると適用されます。</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Delete Preset Failed&lt;/h3&gt;&lt;p&gt;You cannot delete a predefined preset.</source>
        <translation>&lt;h3&gt;プリセットを削除できませんでした&lt;/h3&gt;&lt;p&gt;定義済みのプリセットは削除できません。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset file holds %1 presets, which would all be deleted. Do you want to delete them?</source>
        <translation>&lt;p&gt;このプリセットファイルには %1 個のプリセットが含まれており、すべて削除されます。削除しますか?</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Delete Preset Failed&lt;/h3&gt;&lt;p&gt;Failed to delete the file.</source>
        <translation>&lt;h3&gt;プリセットを削除できませんでした&lt;/h3&gt;&lt;p&gt;ファイルを削除できませんでした。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset file already exists.</source>
        <translation>&lt;p&gt;このプリセットファイルは既に存在します。</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Orvel Preset files (*.ovp)</source>
        <translation>Orvel プリセットファイル (*.ovp)</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset name is empty. Please enter a preset name.</source>
        <translation>&lt;p&gt;プリセット名が空です。プリセット名を入力してください。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset name you entered is a predefined preset. Please use another name.</source>
        <translation>&lt;p&gt;入力したプリセット名は定義済みのプリセットです。別の名前を使用してください。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The preset name already exists. Do you want to overwrite it?</source>
        <translation>&lt;p&gt;このプリセット名は既に存在します。上書きしますか?</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Save Preset Failed&lt;/h3&gt;&lt;p&gt;Failed to save the preset.</source>
        <translation>&lt;h3&gt;プリセットを保存できませんでした&lt;/h3&gt;&lt;p&gt;プリセットの保存に失敗しました。</translation>
    </message>
    <message>
        <source>Generating preset thumbnails ...</source>
        <translation>プリセットのサムネイルを作成しています...</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Delete Preset Failed&lt;/h3&gt;&lt;p&gt;The preset&apos;s file also holds the predefined preset &quot;%1&quot;, which cannot be deleted.</source>
        <translation>&lt;h3&gt;プリセットを削除できませんでした&lt;/h3&gt;&lt;p&gt;このプリセットのファイルには定義済みのプリセット「%1」も含まれているため、削除できません。</translation>
    </message>
    <message>
        <source>Open Preset File</source>
        <translation>プリセットファイルを開く</translation>
    </message>
    <message>
        <source>&lt;p&gt;The file %1 holds no preset; nothing was imported.</source>
        <translation>&lt;p&gt;ファイル %1 にはプリセットが含まれていないため、何も読み込みませんでした。</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Import Preset Failed&lt;/h3&gt;&lt;p&gt;The file cannot be copied into the preset folder %1: %2</source>
        <translation>&lt;h3&gt;プリセットを読み込めませんでした&lt;/h3&gt;&lt;p&gt;ファイルをプリセットフォルダー %1 にコピーできません: %2</translation>
    </message>
    <message>
        <source>&lt;p&gt;No preset is selected. Select the preset to export in the list first.</source>
        <translation>&lt;p&gt;プリセットが選択されていません。先に一覧で書き出すプリセットを選択してください。</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Export Preset Failed&lt;/h3&gt;&lt;p&gt;The file %1 cannot be written.</source>
        <translation>&lt;h3&gt;プリセットを書き出せませんでした&lt;/h3&gt;&lt;p&gt;ファイル %1 に書き込めません。</translation>
    </message>
</context>
<context>
    <name>OvSavePresetDialog</name>
    <message>
        <source>Nature and Landscape</source>
        <translation>自然・風景</translation>
    </message>
    <message>
        <source>People and Animals</source>
        <translation>人物・動物</translation>
    </message>
    <message>
        <source>Architecture and Buildings</source>
        <translation>建築・建物</translation>
    </message>
    <message>
        <source>Flowers and Plants</source>
        <translation>花・植物</translation>
    </message>
    <message>
        <source>Objects and Still Life</source>
        <translation>物・静物</translation>
    </message>
    <message>
        <source>Black and White</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>Also Good For</source>
        <translation>その他の適した用途</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>プリセットを保存</translation>
    </message>
    <message>
        <source>Preset Name:</source>
        <translation>プリセット名:</translation>
    </message>
    <message>
        <source>Created By:</source>
        <translation>作成者:</translation>
    </message>
    <message>
        <source>Good For:</source>
        <translation>適した用途:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>説明:</translation>
    </message>
</context>
<context>
    <name>OvUpdateManager</name>
    <message>
        <source>Check For Update failed</source>
        <translation>アップデートの確認に失敗しました</translation>
    </message>
    <message>
        <source>%1. 
</source>
        <translation>%1。
</translation>
    </message>
    <message>
        <source>Checking for updates ...</source>
        <translation>アップデートを確認しています...</translation>
    </message>
    <message>
        <source>The software has encountered an internal error with checking for updates. 
</source>
        <translation>アップデートの確認中に内部エラーが発生しました。
</translation>
    </message>
    <message>
        <source>Updates Not Available</source>
        <translation>アップデートはありません</translation>
    </message>
    <message>
        <source>You are running the latest version of the software. 
</source>
        <translation>お使いのソフトウェアは最新版です。
</translation>
    </message>
    <message>
        <source>Updates available.</source>
        <translation>アップデートがあります。</translation>
    </message>
    <message>
        <source>Do you want to download version V%1 now?</source>
        <translation>バージョン V%1 を今すぐダウンロードしますか？</translation>
    </message>
    <message>
        <source>Download In Progress</source>
        <translation>ダウンロード中</translation>
    </message>
    <message>
        <source>Downloading %1 ...</source>
        <translation>%1 をダウンロードしています...</translation>
    </message>
    <message>
        <source>The update %1 is completely downloaded. 
Click Install button to exit the plug-in and install the update, 
or click Save button to save the file.</source>
        <translation>アップデート %1 のダウンロードが完了しました。
[インストール] ボタンをクリックするとプラグインを終了してアップデートをインストールします。
[保存] ボタンをクリックするとファイルを保存します。</translation>
    </message>
    <message>
        <source>The update %1 is completely downloaded. 
Click Save button to save the file.</source>
        <translation>アップデート %1 のダウンロードが完了しました。
[保存] ボタンをクリックするとファイルを保存します。</translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation>ダウンロード完了</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Download already started</source>
        <translation>ダウンロードは開始済みです</translation>
    </message>
    <message>
        <source>Download of the update is already started and is not finished yet.
</source>
        <translation>アップデートのダウンロードはすでに開始されており、まだ完了していません。
</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>ダウンロードに失敗しました</translation>
    </message>
    <message>
        <source>Download of the update has encountered a problem. 
Please refer to the error message below for possible cause. 
%1</source>
        <translation>アップデートのダウンロード中に問題が発生しました。
考えられる原因については以下のエラーメッセージを参照してください。
%1</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>The update information found is for %1, not for this program.</source>
        <translation>見つかったアップデート情報は %1 のもので、このプログラムのものではありません。</translation>
    </message>
    <message>
        <source>The update information found names no version.</source>
        <translation>見つかったアップデート情報にはバージョンが記されていません。</translation>
    </message>
    <message>
        <source>Version V%1 is available, but it cannot be downloaded: %2</source>
        <translation>バージョン V%1 がありますが、ダウンロードできません: %2</translation>
    </message>
    <message>
        <source>The update&apos;s checksum is not valid.</source>
        <translation>アップデートのチェックサムが正しくありません。</translation>
    </message>
    <message>
        <source>The downloaded file does not match its checksum.</source>
        <translation>ダウンロードしたファイルがチェックサムと一致しません。</translation>
    </message>
    <message>
        <source>No download address was given.</source>
        <translation>ダウンロード先のアドレスがありません。</translation>
    </message>
    <message>
        <source>The download address is not valid.</source>
        <translation>ダウンロード先のアドレスが正しくありません。</translation>
    </message>
    <message>
        <source>Only secure (https) download addresses are accepted.</source>
        <translation>安全な (https) ダウンロードアドレスだけを受け付けます。</translation>
    </message>
    <message>
        <source>The server sent no status.</source>
        <translation>サーバーからステータスが返されませんでした。</translation>
    </message>
    <message>
        <source>The server answered with the status %1.</source>
        <translation>サーバーがステータス %1 を返しました。</translation>
    </message>
    <message>
        <source>The server sent no data.</source>
        <translation>サーバーからデータが返されませんでした。</translation>
    </message>
    <message>
        <source>The file is larger than %1 bytes.</source>
        <translation>ファイルが %1 バイトを超えています。</translation>
    </message>
</context>
<context>
    <name>PresetReader</name>
    <message>
        <source>&lt;p&gt;Cannot import preset. 
The preset format is not compatible with the plug-in.</source>
        <translation>&lt;p&gt;プリセットを読み込めません。
このプリセットの形式はプラグインと互換性がありません。</translation>
    </message>
</context>
<context>
    <name>PresetWriter</name>
    <message>
        <source>the preset holds a character that XML cannot hold</source>
        <translation>プリセットに XML で表せない文字が含まれています</translation>
    </message>
</context>
</TS>
