# The 29 data files the game reads from its folder: the images and the sound
# effects the asset maker writes, and the music files copied from assets/.
set(GRINDO_IMAGE_FILES
    Geist1.bmp Geist2.bmp Geist3.bmp Geist4.bmp Geist5.bmp Geist6.bmp Geist7.bmp Geist8.bmp
    Leer.bmp Mauer.bmp Punkt.bmp Keks.bmp
    Mun1.bmp Mun2.bmp Mun3.bmp Mun4.bmp Mun5.bmp Mun6.bmp Mun7.bmp Mun8.bmp
    Zeichensatz.bmp)
set(GRINDO_SOUND_FILES GunShot.wav drip.wav tuta.wav Thunder.wav tutb.wav)
set(GRINDO_MUSIC_FILES Template1.tpl Style1.sty Chordmap1.cdm)
set(GRINDO_DATA_FILES ${GRINDO_IMAGE_FILES} ${GRINDO_SOUND_FILES} ${GRINDO_MUSIC_FILES})
