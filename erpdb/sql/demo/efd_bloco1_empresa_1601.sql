/* Register 1601 kept by the companies of register 1400, with the receivables and the manual
   deposits of their banks. */
UPDATE OBRIX_FIS.EMPRESA
   SET GERAR_REGISTRO_1601 = 1,
       MOV_RECEBER_1601 = 1,
       MOV_MANUAIS_1601 = 1,
       MOV_CONTRA_PARTIDA_1601 = 0,
       MOV_EXTRATO_1601 = 0
 WHERE GERA_BLOCO_1400 = 1
